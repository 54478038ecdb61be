#pragma once

#include <QMainWindow>
#include <QTimer>

#include <array>

class CKESTRADlg;
class ViewWindows;

namespace tk {
class QtDialogView;
class QtUi;
}

// The main window on screen: menu 142, dialog 102 and the seven pages laid
// over its tab control, and the 8 ms timer that drives the engine. The timer
// runs only while the engine needs ticks: idle, the program makes no timer
// wake-ups at all, and it starts again with the user's next action.
class MainWindowView : public QMainWindow {
    Q_OBJECT
public:
    MainWindowView(CKESTRADlg &dlg, tk::QtUi &ui);
    ~MainWindowView() override;

    tk::QtDialogView *mainView() const { return m_mainView; }
    tk::QtDialogView *pageView(int index) const { return m_pageViews[index]; }
    // The windows of the 视图 menu.
    ViewWindows &viewWindows() const { return *m_viewWindows; }

    // Lets the engine's ticks run whenever it needs them.
    void startTimer();

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenu();
    // Starts or stops the tick as the engine needs it.
    void updateTicking();
    void tick();

    CKESTRADlg &m_dlg;
    tk::QtDialogView *m_mainView = nullptr;
    std::array<tk::QtDialogView *, 7> m_pageViews{};
    ViewWindows *m_viewWindows = nullptr;
    QTimer m_tick;
    bool m_ticking = false;
};

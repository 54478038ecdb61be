#pragma once

#include "engine/TickPacer.h"

#include <QMainWindow>

#include <array>

class CKESTRADlg;
class ReplayBar;
class SessionFileMenu;
class ViewWindows;

namespace tk {
class QtDialogView;
class QtUi;
} // namespace tk

// The main window on screen: menu 142, dialog 102 and the seven pages laid
// over its tab control, and the 8 ms timer that drives the engine. The timer
// runs only while the engine needs ticks: idle, the program makes no timer
// wake-ups at all, and it starts again with the user's next action. While a
// reply is awaited it sleeps past the ticks that can only count.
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

    // The 文件 menu's recording and replay, on the session's line.
    void addSessionMenu();
    SessionFileMenu *sessionMenu() const { return m_sessionMenu; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void buildMenu();
    // The window is as large as the dialog, the menu and the bars shown.
    void fitSize();
    // Starts or stops the tick as the engine needs it.
    void updateTicking();
    void tick();

    CKESTRADlg &m_dlg;
    tk::QtDialogView *m_mainView = nullptr;
    std::array<tk::QtDialogView *, 7> m_pageViews{};
    ViewWindows *m_viewWindows = nullptr;
    ReplayBar *m_replayBar = nullptr;
    SessionFileMenu *m_sessionMenu = nullptr;
    engine::TickPacer m_tick;
    bool m_ticking = false;
};

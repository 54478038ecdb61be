#pragma once

#include "engine/TickPacer.h"

#include <QMainWindow>

#include <array>

class QLabel;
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

    // The views' widgets are made when first needed: the main view's at
    // the scale it first shows at, a page's when the page is first shown
    // (or asked for here).
    tk::QtDialogView *mainView() const;
    tk::QtDialogView *pageView(int index) const;
    // The windows of the 视图 menu.
    ViewWindows &viewWindows() const { return *m_viewWindows; }

    // Lets the engine's ticks run whenever it needs them.
    void startTimer();

    // Opens at the size it had when it was closed last, or at the
    // template's own; smaller where the screen's free area is smaller.
    void openFitting();
    // The scale of the layout shown: the window's room over the template's.
    double layoutScale() const;
    // The window's size that shows the layout at `scale`.
    QSize sizeForScale(double scale) const;
    // The status bar's two parts: the line in words, the message.
    QLabel *lineStatus() const { return m_lineStatus; }
    QLabel *messageStatus() const { return m_messageStatus; }

    // The 文件 menu's recording and replay, on the session's line.
    void addSessionMenu();
    SessionFileMenu *sessionMenu() const { return m_sessionMenu; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The pages lie on the main view's tab area, made with it.
    void addPageViews();
    void buildMenu();
    void showTitle();
    // Access keys on every menu and its items, in the language shown.
    void addMnemonics();
    void addShortcuts();
    void buildStatusBar();
    void showStatus();
    // The layout follows the room the window gives it.
    void rescale();
    // The smallest window still shows the layout at this scale.
    static constexpr double kSmallestScale = 0.5;
    // The room around the layout: the menu, the bars shown.
    QSize chromeSize() const;
    // Starts or stops the tick as the engine needs it.
    void updateTicking();
    void tick();

    CKESTRADlg &m_dlg;
    QWidget *m_host = nullptr; // holds the layout, centred
    tk::QtDialogView *m_mainView = nullptr;
    QSize m_baseSize; // the layout at scale 1
    QLabel *m_lineStatus = nullptr;
    QLabel *m_messageStatus = nullptr;
    std::array<tk::QtDialogView *, 7> m_pageViews{};
    ViewWindows *m_viewWindows = nullptr;
    ReplayBar *m_replayBar = nullptr;
    SessionFileMenu *m_sessionMenu = nullptr;
    engine::TickPacer m_tick;
    bool m_ticking = false;
};

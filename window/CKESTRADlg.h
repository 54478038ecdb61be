#pragma once

#include "pages/PageSet.h"
#include "pages/WindowExtension.h"
#include "session/CurtainSession.h"
#include "toolkit/Dialog.h"
#include "window/AppOptions.h"
#include "window/ConnectionPanel.h"
#include "window/HelpMenu.h"
#include "window/MainWindowIds.h"
#include "window/PageSwitcher.h"
#include "window/StatusLine.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// The main window: the connection panel, the seven pages on the tab
// control, the menu, over the curtain session that runs every exchange with
// the curtain on its tick. Headless: the Qt layer renders it. The session
// reaches the panel and the page on show only through the SessionFrontEnd
// the window implements. Every box the window, its pages and the engine
// show goes through the session's, which must exist before the dialog it is
// handed to.
struct CKESTRADlgSession {
    CKESTRADlgSession(tk::UiServices &ui, const AppOptions &options, std::unique_ptr<serial::SerialBackend> backend,
                      SessionFrontEnd &frontEnd)
        : curtain(ui, options.setting.value_or(SettingLocation::besideProgramIn(options.exeDir)), std::move(backend),
                  frontEnd)
    {
    }
    CurtainSession curtain;
};

class CKESTRADlg : private CKESTRADlgSession, public tk::Dialog, private SessionFrontEnd, private LineChoice::Listener {
public:
    static constexpr int kPageCount = PageSet::kCount;

    CKESTRADlg(tk::UiServices &ui, AppOptions options);
    ~CKESTRADlg() override;

    // --- the window's handlers ------------------------------------------
    void onInitDialog() override;
    void onClicked(int id) override;
    void onSelChange(int id) override;
    void onTabChange(int id) override;
    void onMenu(int command) override;
    void onSysCommand(int command) override;
    void onCancel() override;
    tk::ControlLook ctlColor(int id) const override;

    // One tick of the engine (every kTickIntervalMs).
    void OnTimer();

    // --- shared parts ---------------------------------------------------
    CurtainSession &session() { return curtain; }
    SharedState &state() { return curtain.state(); }
    DailyLog &log() { return curtain.log(); }
    CSerialPort &port() { return curtain.port(); }
    engine::TransactionEngine &engine() { return curtain.engine(); }
    ConnectionPanel &panel() { return m_panel; }
    PageSwitcher &pageSwitcher() { return m_pageSwitcher; }
    ParameterFile &parameterFile() { return curtain.parameterFile(); }
    HelpMenu &helpMenu() { return m_helpMenu; }
    const QString &exeDir() const { return m_exeDir; }
    // ComSet.ini, Parameter.ini, the INI files and Log/.
    const QString &settingDir() const { return curtain.settingDir(); }
    const SettingLocation &settingLocation() const { return curtain.settingLocation(); }

    PageSet &pages() { return curtain.pages(); }
    pages::_1MeasurementData &page1() { return pages().page1(); }
    pages::_2SystemConfig &page2() { return pages().page2(); }
    pages::_3AnalogConfig &page3() { return pages().page3(); }
    pages::_4DiscreteConfig &page4() { return pages().page4(); }
    pages::_5CommConfig &page5() { return pages().page5(); }
    pages::_6PNVersionInfo &page6() { return pages().page6(); }
    pages::_7SystemDiagno &page7() { return pages().page7(); }
    Page &page(int index) { return pages().page(index); }

    int currentPage() const { return m_pageSwitcher.current(); }
    void setCurrentPage(int index) { m_pageSwitcher.setCurrent(index); }

    // Shows the page of currentPage, runs its initialisation again and its
    // RefreshPage (after connect, read-all, import).
    void showCurrentPage() override;
    // Hides the current page and shows the notice "请先连接光栅！".
    void hideCurrentPage();

    // A part built on the window that takes the menu commands the window
    // does not know; it must outlive the window's use of it.
    void setExtension(WindowExtension *extension) { m_extension = extension; }

    // Live data polled by slots or as fast as the line allows, as the user
    // chose; while a port whose adapter has a pace kept by a line check is
    // chosen, that pace (unless the command line named one). The menu item
    // shows the pace in use.
    void setFastLiveRefresh(bool fast);

    // The language the window shows (the core's texts, the log and the
    // files stay Chinese). Chosen at the window's initialisation; the menu
    // changes it at once and remembers it.
    tk::Language language() const { return m_language; }

    // --- the windows of the 视图 menu ------------------------------------------
    // They are Qt windows beyond the system's dialogs: the Qt layer opens
    // them when told the command (none is set without a display).
    void setWindowOpener(std::function<void(int command)> opener) { m_windowOpener = std::move(opener); }
    // Told after the measurement page has shown each reply of live sampling
    // (the trend window while it is open; nothing otherwise).
    void setLiveDataObserver(std::function<void()> observer) { m_liveDataObserver = std::move(observer); }
    // Further listeners to the same (the beam history), each kept under its
    // owner until the owner removes it.
    void addLiveDataListener(const void *owner, std::function<void()> listener);
    void removeLiveDataListener(const void *owner);

    // --- a parameter file without a curtain ----------------------------------------
    // 文件 → 打开参数文件（离线） and kestra --offline FILE: the pages show the
    // file (the session's offline mode) on the system page.
    bool openOffline(const QString &path);
    // "离线：FILE" or an empty text: what the title (after the caption) and
    // a status bar show of the file; the Qt layer is told when it changes.
    QString offlineText() const { return curtain.offlineText(); }
    void setTitleObserver(std::function<void()> observer) { m_titleObserver = std::move(observer); }
    // Whether an operation has read the block from a curtain, so that its
    // image holds what a curtain said (a file shown offline holds 3000 and
    // the beam count of 4000: neither counts as read then).
    bool blockRead(BlockId block) const { return m_blocksRead[std::size_t(block)]; }

    // The status bar's texts.
    StatusLine &statusLine() { return m_status; }
    // The line as the status bar says it, again (after a change of it).
    void showLineStatus();

    // The text of edit 1058 and the count in 1059.
    void setExceptionText(const QString &text);
    void showExceptionCount() override;

private:
    void onFastRefresh();
    // The pace kept for the chosen port's adapter (a line check's Apply),
    // unless the command line named one; else the one chosen in the menu.
    void showPaceInUse();
    // The engine's pace and the menu item's tick.
    void showPace(bool fast);
    // LineChoice::Listener
    void lineChoiceChanged(int parts) override;
    void onLanguage(tk::Language language);
    void showLanguage(tk::Language language);

    // Disconnected: the page shown is hidden behind the notice, and the
    // measurement page's values are marked as no longer the curtain's.
    void showDisconnected();

    // SessionFrontEnd
    void scanPorts() override;
    void operationEnded(const engine::OperationOutcome &outcome) override;
    void liveDataArrived() override;
    void progress(const SessionProgress &progress) override;
    void showLinkOpen(bool open) override;
    void showReplyState(const QString &exceptionText, std::int64_t exceptionCount) override;
    void adapterBack(const AdapterTracker::Replug &replug) override;

    QString m_exeDir;
    ConnectionPanel m_panel;
    PageSwitcher m_pageSwitcher;
    HelpMenu m_helpMenu;
    std::optional<bool> m_fastLiveRefreshOption;
    bool m_chosenFastLiveRefresh = false; // the menu's, KESTRA.ini's or the command line's
    std::optional<tk::Language> m_languageOption;
    tk::Language m_language = tk::Language::Chinese;
    std::function<void(int)> m_windowOpener;
    std::function<void()> m_liveDataObserver;
    std::function<void()> m_titleObserver;
    QString m_titleShown; // the offline text the title last showed
    std::array<bool, kBlockCount> m_blocksRead{};
    void onOpenOffline();
    void onSaveParameters();
    // Tells the Qt layer when the offline text of the title has changed.
    void followTitle();
    std::vector<std::pair<const void *, std::function<void()>>> m_liveDataListeners;
    WindowExtension *m_extension = nullptr;
    StatusLine m_status;
    SearchClock m_searchClock;
    bool m_fastPaceShown = false;
};

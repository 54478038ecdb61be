/*
 * Turns the user's clicks, menu commands and ticks into calls on the curtain session, and shows on
 * the window what the session reports back. Ticks enter through OnTimer and go to the session,
 * whose answers return through the SessionFrontEnd methods such as showLinkOpen, liveDataArrived
 * and operationEnded. A connect or read-all is thus only started by a handler; its page appears
 * when operationEnded reports completion. Line, pace and outcome meet in the status line, which
 * showLineStatus fills afresh from the line choice and shared state. onInitDialog must run before
 * the other handlers, because it opens the log, fills the tabs and starts listening to the line
 * choice.
 */
#include "window/CKESTRADlg.h"

#include "setting/LanguageChoice.h"
#include "setting/ProgramSettings.h"
#include "setting/SaveFailureReport.h"
#include "toolkit/MenuTemplate.h"

#include <QDateTime>
#include <QDir>

namespace {

// The position is the page index: onInitDialog adds the tabs in this order, so a text moved here
// must move with its page in PageSet.
const char *const kTabTexts[CKESTRADlg::kPageCount] = {
    "测量信息", "系统配置", "模拟配置", "离散配置", "通讯配置", "版本信息", "系统诊断",
};

} // namespace

// The session base is built first, since the dialog base and the members take their services from
// it. The help menu gets a function instead of a language: m_language is declared after m_helpMenu
// and is not yet initialised here, so the function may only be called once construction is over.
CKESTRADlg::CKESTRADlg(tk::UiServices &ui, AppOptions options)
    : CKESTRADlgSession(ui, options, std::move(options.backend), *this)
    , tk::Dialog(IDD_KESTRA_DIALOG, curtain.ui())
    , m_exeDir(options.exeDir)
    , m_panel(curtain, *this, std::move(options.portLister), options.extraPorts, options.portsAfterShow)
    , m_pageSwitcher(curtain, *this)
    , m_helpMenu(curtain.ui(), curtain.log(), curtain.settingLocation(), [this] { return m_language; })
{
    // Both command line choices wait here for onInitDialog, which weighs them against the
    // remembered settings. The pace option also keeps its effect later, in showPaceInUse.
    m_fastLiveRefreshOption = options.fastLiveRefresh;
    m_languageOption = options.language;
    // A command refused with a warning says why in the status bar too.
    curtain.ui().alsoOnBox = [this](const QString &text, const QString &, tk::Icon icon) {
        if (icon == tk::Icon::Warning || icon == tk::Icon::Error)
            m_status.setRefusal(text);
    };
}

CKESTRADlg::~CKESTRADlg()
{
    // The session is a base and outlives the members, so a box shown during its destruction would
    // otherwise reach a status line that is already gone.
    curtain.ui().alsoOnBox = nullptr;
    curtain.lineChoice().removeListener(this);
}

// The window's initialisation, in the order the rest of the program relies
// on: the log first, then the panel (which logs), then the ticks' constants,
// the tabs and the hidden pages.
void CKESTRADlg::onInitDialog()
{
    const ProgramSettings settings = ProgramSettings::load(settingDir());
    curtain.openLog(settings);
    m_panel.init();
    // A choice made on the command line is remembered like the menu's.
    const bool fast = m_fastLiveRefreshOption.value_or(settings.fastLiveRefresh());
    // The choice is set before the window listens to the line: a port change reported earlier
    // would show a pace from the default value of m_chosenFastLiveRefresh.
    setFastLiveRefresh(fast);
    curtain.lineChoice().addListener(this);
    // Written only when the command line changed something: without the option, fast equals the
    // remembered value and the file stays untouched.
    if (fast != settings.fastLiveRefresh())
        reportSaveFailure(ui(), log(), ProgramSettings::saveLiveRefresh(settingDir(), fast));
    // The language is shown by the window's rendering; here it is chosen,
    // ticked in the menu and, when given on the command line, remembered.
    m_language = startLanguage(m_languageOption, settings.language(), QLocale::system());
    showLanguage(m_language);
    // A language taken from the system's locale is not saved, so a later start can follow the
    // system again.
    if (m_languageOption && m_languageOption != settings.language())
        reportSaveFailure(ui(), log(), ProgramSettings::saveLanguage(settingDir(), m_language));

    tk::Control &tabs = ctl(IDC_TABS);
    tabs.resetContent();
    for (const char *text : kTabTexts)
        tabs.addString(QString::fromUtf8(text));
    tabs.setCurSel(0);

    // All pages start hidden behind the notice; showCurrentPage reveals one when a connect has
    // completed.
    for (Page *page : pages().all()) {
        page->onInitDialog();
        page->setVisible(false);
    }
    setCurrentPage(0);

    showExceptionCount();
    ctl(IDC_CONNECT).setText(QStringLiteral("连接"));
    ctl(IDC_CONNECT_NOTICE).setVisible(true);
    m_panel.SetLinkBitmap(false);
    showLineStatus();
}

// Call this after a change to any value gathered here. The pace is the one in use, which can
// differ from the menu's choice, and the port is shown by its short name: /dev/ttyUSB0 becomes
// ttyUSB0.
void CKESTRADlg::showLineStatus()
{
    const LineChoice &line = curtain.lineChoice();
    m_status.setLine({.port = ConnectionPanel::displayName(line.portName()),
                      .address = line.address(),
                      .baudRate = line.baudRate(),
                      .parity = line.parityName(),
                      .connected = state().connected != 0,
                      .fastPace = m_fastPaceShown});
}

void CKESTRADlg::progress(const SessionProgress &progress)
{
    m_status.setProgress(progress, m_searchClock.update(progress, QDateTime::currentMSecsSinceEpoch()));
}

void CKESTRADlg::OnTimer() { curtain.tick(); }

void CKESTRADlg::onClicked(int id)
{
    switch (id) {
    case IDC_CONNECT:
        // Disconnected comes back only when the connected state was really left. A disconnect
        // refused during live sampling or calibration gives Other, as does a connect just started,
        // and the page stays as it is.
        if (m_panel.onConnectClicked() == ConnectionPanel::Click::Disconnected)
            showDisconnected();
        followTitle(); // a connect leaves a file shown offline
        break;
    case IDC_AUTO_ADDRESS: curtain.search().onButton(); break;
    case IDC_IRDA_CHECK: m_panel.onIrdaClicked(); break;
    default: break;
    }
}

void CKESTRADlg::onSelChange(int id) { m_panel.onSelChange(id); }

void CKESTRADlg::onTabChange(int id)
{
    if (id != IDC_TABS)
        return;
    m_pageSwitcher.onTabChange();
    if (!m_pageSwitcher.refusal().isEmpty())
        m_status.setRefusal(m_pageSwitcher.refusal());
}

void CKESTRADlg::onMenu(int command)
{
    switch (command) {
    case ID_READ_ALL: engine().onReadAll(); break;
    case ID_SAVE_PARAMETERS: onSaveParameters(); break;
    case ID_OPEN_OFFLINE: onOpenOffline(); break;
    case ID_REGISTERS:
        log().LogLine(QStringLiteral("点击【视图—寄存器】"));
        // Calling an empty std::function throws, so each of these commands tests the opener; with
        // none set, the log line is all that happens.
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    case ID_IMPORT_PARAMETERS: parameterFile().onImport(); break;
    case ID_EXIT: ui().closeMainWindow(); break;
    case ID_HELP_FILE: m_helpMenu.onHelpFile(); break;
    case ID_CONTACT: m_helpMenu.onContact(); break;
    case ID_UPDATE_HISTORY: m_helpMenu.onUpdateHistory(); break;
    case ID_FAST_REFRESH: onFastRefresh(); break;
    case ID_LANGUAGE_CHINESE: onLanguage(tk::Language::Chinese); break;
    case ID_LANGUAGE_ENGLISH: onLanguage(tk::Language::English); break;
    case ID_BUS_MONITOR:
        log().LogLine(QStringLiteral("点击【视图—通讯监视】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    case ID_TRENDS:
        log().LogLine(QStringLiteral("点击【视图—测量趋势】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    case ID_LINE_CHECK:
        log().LogLine(QStringLiteral("点击【视图—线路诊断】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    case ID_BEAM_HISTORY:
        log().LogLine(QStringLiteral("点击【视图—光束历史】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    default:
        // The extension's answer is not used: a command it does not take either, or one that comes
        // while no extension is set, ends silently.
        if (m_extension)
            m_extension->onMenu(command);
        break;
    }
}

// The choice is remembered for the next start.
void CKESTRADlg::onFastRefresh()
{
    log().LogLine(QStringLiteral("点击【设置—快速刷新】"));
    // The tick shows the pace in use, so the click reverses what the user sees. With an adapter
    // pace of fast and a menu choice of standard, the item is ticked and the click gives standard.
    // showPace is called directly because showPaceInUse would bring the adapter's pace straight
    // back; that happens at the next port change.
    const bool fast = !menuItem(ID_FAST_REFRESH).checked;
    m_chosenFastLiveRefresh = fast;
    showPace(fast);
    reportSaveFailure(ui(), log(), ProgramSettings::saveLiveRefresh(settingDir(), fast));
}

// The window shows the new language at once; the choice is remembered for
// the next start.
void CKESTRADlg::onLanguage(tk::Language language)
{
    if (language == tk::Language::Chinese)
        log().LogLine(QStringLiteral("点击【语言—中文】"));
    else
        log().LogLine(QStringLiteral("点击【语言—English】"));
    // The ticks are set even when the language stays the same, so that exactly one of the two
    // items is ticked after any click.
    showLanguage(language);
    if (language == m_language)
        return;
    m_language = language;
    tk::setLanguage(language);
    reportSaveFailure(ui(), log(), ProgramSettings::saveLanguage(settingDir(), language));
}

void CKESTRADlg::showLanguage(tk::Language language)
{
    setMenuChecked(ID_LANGUAGE_CHINESE, language == tk::Language::Chinese);
    setMenuChecked(ID_LANGUAGE_ENGLISH, language == tk::Language::English);
}

void CKESTRADlg::showPaceInUse()
{
    // The adapter's pace wins only without a command line option. With a kept pace of fast and a
    // choice of standard, the result is fast, or standard if the option was given.
    // m_chosenFastLiveRefresh is left alone, so a port without a kept pace gets the user's choice
    // back.
    const auto &tuning = curtain.adapterTuning();
    showPace(tuning && !m_fastLiveRefreshOption ? tuning->fastPace : m_chosenFastLiveRefresh);
}

void CKESTRADlg::lineChoiceChanged(int parts)
{
    showLineStatus();
    // parts is a set of bits. Only a port change decides the pace anew; a change of address or
    // baud rate keeps a pace just picked in the menu.
    if (parts & LineChoice::Port)
        showPaceInUse();
}

void CKESTRADlg::setFastLiveRefresh(bool fast)
{
    m_chosenFastLiveRefresh = fast;
    showPaceInUse();
}

// The engine, the menu tick and m_fastPaceShown must change together: onFastRefresh reads the tick
// and the status line reads the field. The user's choice is not altered here.
void CKESTRADlg::showPace(bool fast)
{
    engine().setLiveRefresh(fast ? engine::TransactionEngine::LiveRefresh::Fast
                                 : engine::TransactionEngine::LiveRefresh::Standard);
    setMenuChecked(ID_FAST_REFRESH, fast);
    m_fastPaceShown = fast;
    showLineStatus();
}

void CKESTRADlg::onSysCommand(int command)
{
    // Windows uses the low four bits of a system command itself, so they are masked off before
    // comparing: 0x0013 counts as 0x0010.
    if ((command & 0xFFF0) == IDM_ABOUTBOX)
        m_helpMenu.onAbout();
}

// The dialog's default keys end it, like its close box.
void CKESTRADlg::onCancel() { ui().closeMainWindow(); }

tk::ControlLook CKESTRADlg::ctlColor(int id) const
{
    tk::ControlLook look;
    if (id == IDC_TITLE || id == IDC_CONNECT_NOTICE) {
        look.textColor = tk::Rgb{255, 0, 0};
        look.font = {QStringLiteral("华文楷体"), id == IDC_TITLE ? 18 : 30};
    }
    return look;
}

void CKESTRADlg::showCurrentPage()
{
    ctl(IDC_CONNECT_NOTICE).setVisible(false);
    page(currentPage()).setVisible(true);
    pages().show(currentPage());
}

void CKESTRADlg::showDisconnected()
{
    pages().page1().setStale(true);
    hideCurrentPage();
}

// The current page index is kept, so the next connect shows the same page again.
void CKESTRADlg::hideCurrentPage()
{
    page(currentPage()).setVisible(false);
    ctl(IDC_CONNECT_NOTICE).setVisible(true);
}

void CKESTRADlg::setExceptionText(const QString &text) { ctl(IDC_EXCEPTION_TEXT).setText(text); }

// --- what the session sees of the window -----------------------------------------

void CKESTRADlg::showLinkOpen(bool open)
{
    // The bitmap follows the port, which is closed between operations, while the status line
    // follows state().connected; a closed bitmap can therefore go with a connected curtain.
    m_panel.SetLinkBitmap(open);
    showLineStatus();
}

void CKESTRADlg::showReplyState(const QString &exceptionText, std::int64_t exceptionCount)
{
    ctl(IDC_EXCEPTION_TEXT).setText(exceptionText);
    ctl(IDC_EXCEPTION_COUNT).setText(QString::number(exceptionCount));
}

void CKESTRADlg::scanPorts() { m_panel.ScanPorts(); }

// A reconnect shows the page again once the curtain has answered. The
// question comes from the port list's notice, not from a user's action: the
// answer counts as one (the ticks start for the reconnect).
void CKESTRADlg::adapterBack(const AdapterTracker::Replug &replug)
{
    // True means the user agreed, even if the reconnect then failed to start; declining leaves the
    // page on show.
    if (m_panel.offerReconnect(replug))
        showDisconnected();
    userActedElsewhere();
}
void CKESTRADlg::liveDataArrived()
{
    if (m_liveDataObserver)
        m_liveDataObserver();
    // A listener must not add or remove listeners during its call, as that would invalidate this
    // loop's iterators.
    for (const auto &[owner, listener] : m_liveDataListeners)
        listener();
}

void CKESTRADlg::addLiveDataListener(const void *owner, std::function<void()> listener)
{
    // Removing first keeps one entry per owner: adding again replaces the listener and moves it to
    // the end. The owner pointer is only compared, never followed.
    removeLiveDataListener(owner);
    m_liveDataListeners.emplace_back(owner, std::move(listener));
}

void CKESTRADlg::removeLiveDataListener(const void *owner)
{
    std::erase_if(m_liveDataListeners, [owner](const auto &entry) { return entry.first == owner; });
}

// Connecting and reading everything end on the window itself.
void CKESTRADlg::operationEnded(const engine::OperationOutcome &outcome)
{
    const engine::Ending ending = outcome.ending;
    m_status.setOutcome(outcome);
    showLineStatus();
    switch (outcome.op) {
    case engine::Op::Connect:
        m_panel.onConnectEnded(ending == engine::Ending::Completed);
        if (ending == engine::Ending::Completed)
            showCurrentPage();
        break;
    case engine::Op::ReadAll:
        if (ending == engine::Ending::Completed)
            showCurrentPage();
        break;
    default: break;
    }
    // Blocks count as read whatever the operation and its ending, so a read that broke off still
    // marks those it got.
    for (int b = 0; b < kBlockCount; ++b)
        if (outcome.read.contains(BlockId(b)))
            m_blocksRead[std::size_t(b)] = true;
    // The extension may open a box, in whose event loop the ticks go on, so the panel, the page
    // and the block marks are brought up to date first.
    if (m_extension)
        m_extension->operationEnded(outcome);
    followTitle();
}

void CKESTRADlg::showExceptionCount() { ctl(IDC_EXCEPTION_COUNT).setText(QString::number(state().ExceptionCount)); }

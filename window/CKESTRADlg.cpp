#include "window/CKESTRADlg.h"

#include "link/RoutingSerialBackend.h"
#include "link/SerialAdvice.h"
#include "setting/LanguageChoice.h"
#include "setting/ProgramSettings.h"
#include "setting/SaveFailureReport.h"
#include "toolkit/MenuTemplate.h"

#include <QDir>

namespace {

const char *const kTabTexts[CKESTRADlg::kPageCount] = {
    "测量信息", "系统配置", "模拟配置", "离散配置", "通讯配置", "版本信息", "系统诊断",
};

// Without a backend of its own the window opens serial devices and, for
// ports named tcp://HOST:PORT, network serial servers.
std::unique_ptr<serial::SerialBackend> orRealBackend(std::unique_ptr<serial::SerialBackend> backend)
{
    return backend ? std::move(backend) : std::make_unique<serial::RoutingSerialBackend>();
}

} // namespace

CKESTRADlg::CKESTRADlg(tk::UiServices &ui, AppOptions options)
    : CKESTRADlgBoxes(ui)
    , tk::Dialog(IDD_KESTRA_DIALOG, reportingUi)
    , m_exeDir(options.exeDir)
    , m_setting(options.setting.value_or(SettingLocation::besideProgramIn(options.exeDir)))
    , m_port(orRealBackend(std::move(options.backend)))
    , m_engine(m_state, m_port, reportingUi, *this)
    , m_panel(*this, std::move(options.portLister), options.extraPorts)
    , m_pageSwitcher(*this)
    , m_helpMenu(reportingUi, m_log, m_setting, [this] { return m_language; })
    , m_parameterFile(*this)
    , m_page1(*this)
    , m_page2(*this)
    , m_page3(*this)
    , m_page4(*this)
    , m_page5(*this)
    , m_page6(*this)
    , m_page7(*this)
{
    reportingUi.onBox = [this](const QString &text, const QString &, tk::Icon) { logBox(text); };
    m_pageTable = {&m_page1, &m_page2, &m_page3, &m_page4, &m_page5, &m_page6, &m_page7};
    m_fastLiveRefreshOption = options.fastLiveRefresh;
    m_languageOption = options.language;
}

CKESTRADlg::~CKESTRADlg() { reportingUi.onBox = nullptr; }

// The window's initialisation, in the order the rest of the program relies
// on: the log first, then the panel (which logs), then the ticks' constants,
// the tabs and the hidden pages.
void CKESTRADlg::OnInitDialog()
{
    m_log.onWarning = [this](const QString &text) {
        ui().messageBox(text, QStringLiteral("日志"), tk::Icon::Warning, tk::Buttons::Ok);
    };
    const ProgramSettings settings = ProgramSettings::load(settingDir());
    m_log.setLimits(settings.logLimits());
    m_log.OpenDailyLog(settingDir());
    logSettingLocation();
    m_panel.init();
    // A choice made on the command line is remembered like the menu's.
    const bool fast = m_fastLiveRefreshOption.value_or(settings.fastLiveRefresh());
    setFastLiveRefresh(fast);
    if (fast != settings.fastLiveRefresh())
        reportSaveFailure(ui(), m_log, ProgramSettings::saveLiveRefresh(settingDir(), fast));
    // The language is shown by the window's rendering; here it is chosen,
    // ticked in the menu and, when given on the command line, remembered.
    m_language = startLanguage(m_languageOption, settings.language(), QLocale::system());
    showLanguage(m_language);
    if (m_languageOption && m_languageOption != settings.language())
        reportSaveFailure(ui(), m_log, ProgramSettings::saveLanguage(settingDir(), m_language));

    m_state.PollIntervalTicks = 30;
    m_state.ReplyTimeoutTicks = 500;
    m_state.ProbeIntervalTicks = 30;

    tk::Control &tabs = ctl(IDC_TABS);
    tabs.resetContent();
    for (const char *text : kTabTexts)
        tabs.addString(QString::fromUtf8(text));
    tabs.setCurSel(0);

    for (Page *page : m_pageTable) {
        page->OnInitDialog();
        page->setVisible(false);
    }
    m_currentPage = 0;

    showExceptionCount();
    ctl(IDC_CONNECT).setText(QStringLiteral("连接"));
    ctl(IDC_CONNECT_NOTICE).setVisible(true);
    m_panel.SetLinkBitmap(false);
}

void CKESTRADlg::OnTimer()
{
    m_engine.Tick();
    // A lost port brings no further reply: the measurements shown are old.
    if (m_port.isBroken())
        m_page1.setStale(true);
}

int CKESTRADlg::OnSerialRxData(const std::uint8_t *bytes, const RxChunkInfo &info)
{
    m_engine.OnRxChunk(bytes, int(info.byteCount));
    return 1;
}

void CKESTRADlg::OnClicked(int id)
{
    switch (id) {
    case IDC_CONNECT: m_panel.OnConnectClicked(); break;
    case IDC_AUTO_ADDRESS: m_panel.OnAutoAddressClicked(); break;
    case IDC_IRDA_CHECK: m_panel.OnIrdaClicked(); break;
    default: break;
    }
}

void CKESTRADlg::OnTabChange(int id)
{
    if (id == IDC_TABS)
        m_pageSwitcher.OnTabChange();
}

void CKESTRADlg::OnMenu(int command)
{
    switch (command) {
    case ID_READ_ALL: m_engine.OnReadAll(); break;
    case ID_SAVE_PARAMETERS: m_parameterFile.OnSave(); break;
    case ID_IMPORT_PARAMETERS: m_parameterFile.OnImport(); break;
    case ID_EXIT: ui().closeMainWindow(); break;
    case ID_HELP_FILE: m_helpMenu.OnHelpFile(); break;
    case ID_CONTACT: m_helpMenu.OnContact(); break;
    case ID_UPDATE_HISTORY: m_helpMenu.OnUpdateHistory(); break;
    case ID_FAST_REFRESH: OnFastRefresh(); break;
    case ID_LANGUAGE_CHINESE: OnLanguage(tk::Language::Chinese); break;
    case ID_LANGUAGE_ENGLISH: OnLanguage(tk::Language::English); break;
    case ID_BUS_MONITOR:
        m_log.LogLine(QStringLiteral("点击【视图—通讯监视】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    case ID_TRENDS:
        m_log.LogLine(QStringLiteral("点击【视图—测量趋势】"));
        if (m_windowOpener)
            m_windowOpener(command);
        break;
    default:
        if (m_extension)
            m_extension->OnMenu(command);
        break;
    }
}

// The choice is remembered for the next start.
void CKESTRADlg::OnFastRefresh()
{
    m_log.LogLine(QStringLiteral("点击【设置—快速刷新】"));
    const bool fast = !menuItem(ID_FAST_REFRESH).checked;
    setFastLiveRefresh(fast);
    reportSaveFailure(ui(), m_log, ProgramSettings::saveLiveRefresh(settingDir(), fast));
}

// The window shows the new language at once; the choice is remembered for
// the next start.
void CKESTRADlg::OnLanguage(tk::Language language)
{
    if (language == tk::Language::Chinese)
        m_log.LogLine(QStringLiteral("点击【语言—中文】"));
    else
        m_log.LogLine(QStringLiteral("点击【语言—English】"));
    showLanguage(language);
    if (language == m_language)
        return;
    m_language = language;
    tk::setLanguage(language);
    reportSaveFailure(ui(), m_log, ProgramSettings::saveLanguage(settingDir(), language));
}

void CKESTRADlg::showLanguage(tk::Language language)
{
    setMenuChecked(ID_LANGUAGE_CHINESE, language == tk::Language::Chinese);
    setMenuChecked(ID_LANGUAGE_ENGLISH, language == tk::Language::English);
}

// A Setting folder away from the program is worth a line: the user looks
// for ComSet.ini and the log beside the program first.
void CKESTRADlg::logSettingLocation()
{
    if (m_setting.besideProgram)
        return;
    LogLine(QStringLiteral("设置文件夹：%1").arg(QDir::toNativeSeparators(m_setting.folder)));
    if (!m_setting.seeded.isEmpty())
        LogLine(
            QStringLiteral("默认设置已从%1复制：%2")
                .arg(QDir::toNativeSeparators(m_setting.defaultsFolder), m_setting.seeded.join(QStringLiteral("、"))));
}

void CKESTRADlg::setFastLiveRefresh(bool fast)
{
    m_engine.setLiveRefresh(fast ? engine::TransactionEngine::LiveRefresh::Fast
                                 : engine::TransactionEngine::LiveRefresh::Standard);
    setMenuChecked(ID_FAST_REFRESH, fast);
}

void CKESTRADlg::OnSysCommand(int command)
{
    if ((command & 0xFFF0) == IDM_ABOUTBOX)
        m_helpMenu.OnAbout();
}

// The dialog's default keys end it, like its close box.
void CKESTRADlg::OnCancel() { ui().closeMainWindow(); }

tk::ControlLook CKESTRADlg::CtlColor(int id) const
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
    Page &p = page(m_currentPage);
    p.setVisible(true);
    p.OnInitDialog();
    p.RefreshPage();
}

void CKESTRADlg::showDisconnected()
{
    m_page1.setStale(true);
    hideCurrentPage();
}

void CKESTRADlg::hideCurrentPage()
{
    page(m_currentPage).setVisible(false);
    ctl(IDC_CONNECT_NOTICE).setVisible(true);
}

void CKESTRADlg::setExceptionText(const QString &text) { ctl(IDC_EXCEPTION_TEXT).setText(text); }

// --- what the engine sees of the window -----------------------------------------

void CKESTRADlg::LogLine(const QString &text) { m_log.LogLine(text); }

engine::LinkSettings CKESTRADlg::linkSettings() const
{
    return {m_panel.selectedPortName(), m_panel.baudRate(), m_panel.parityLetter()};
}

int CKESTRADlg::deviceAddress() const { return m_panel.address(); }

void CKESTRADlg::showLinkOpen(bool open) { m_panel.SetLinkBitmap(open); }

void CKESTRADlg::showReplyState(const QString &exceptionText, std::int64_t exceptionCount)
{
    ctl(IDC_EXCEPTION_TEXT).setText(exceptionText);
    ctl(IDC_EXCEPTION_COUNT).setText(QString::number(exceptionCount));
}

void CKESTRADlg::scanPorts() { m_panel.ScanPorts(); }
void CKESTRADlg::autoAddressStep() { m_panel.AutoAddressStep(); }
void CKESTRADlg::autoAddressFound() { m_panel.AutoAddressFound(); }
void CKESTRADlg::autoAddressHeardLate(int address) { m_panel.AutoAddressHeardLate(address); }
void CKESTRADlg::liveDataArrived()
{
    m_page1.RefreshFromReply();
    if (m_liveDataObserver)
        m_liveDataObserver();
}

Page *CKESTRADlg::pageOf(engine::Op op)
{
    using engine::Op;
    switch (op) {
    case Op::Sampling:
    case Op::MaskApply:
    case Op::Calibration: return &m_page1;
    case Op::SystemRead:
    case Op::SystemWrite: return &m_page2;
    case Op::AnalogRead:
    case Op::AnalogWrite: return &m_page3;
    case Op::DiscreteRead:
    case Op::DiscreteWrite: return &m_page4;
    case Op::CommRead:
    case Op::CommWrite: return &m_page5;
    case Op::VersionRead: return &m_page6;
    case Op::DiagRead: return &m_page7;
    default: return nullptr;
    }
}

void CKESTRADlg::operationStarted(engine::Op op)
{
    if (Page *p = pageOf(op))
        p->OnOperationStarted(op);
}

// Connecting and reading everything end on the window itself; the download
// of imported parameters has no button to give back.
void CKESTRADlg::operationEnded(engine::Op op, engine::Ending ending)
{
    m_page1.noteOperationEnded(op, ending);
    switch (op) {
    case engine::Op::Connect: m_panel.OnConnectEnded(ending == engine::Ending::Completed); break;
    case engine::Op::ReadAll:
        if (ending == engine::Ending::Completed)
            showCurrentPage();
        break;
    default:
        if (Page *p = pageOf(op))
            p->OnOperationEnded(op, ending);
        break;
    }
    if (m_extension)
        m_extension->operationEnded(op, ending);
}

// What the user can do about the port that did not open, said in the kit's
// box; a port the user may not use is not "missing or in use".
engine::OpenFailureAdvice CKESTRADlg::adviseOpenFailure() const
{
    const QString port = m_port.portName();
    const auto result = m_port.lastOpenResult();
    engine::OpenFailureAdvice advice;
    advice.whatToDo = SerialAdvice::forFailedOpen(port, result);
    if (result == serial::SerialBackend::OpenResult::AccessDenied &&
        SerialAdvice::thisSystem() == SerialAdvice::System::Linux && !SerialAdvice::userMayOpen(port))
        advice.failureText = QStringLiteral("没有使用此串口的权限");
    return advice;
}

// A line that broke under an operation has just ended it by the time-out.
void CKESTRADlg::replyTimedOut()
{
    if (const auto fatal = m_port.fatalError())
        advise(SerialAdvice::forBrokenLine(m_port.portName(), *fatal));
}

void CKESTRADlg::advise(const QString &advice)
{
    if (advice.isEmpty())
        return;
    LogLine(advice);
    ui().messageBox(advice, QString::fromUtf8(SerialAdvice::kCaption), tk::Icon::Information, tk::Buttons::Ok);
}

// The box's text on one line, as the log has it. A caller that logged the
// same text right before its box has said it already; a box that repeats
// the box before it is logged again.
void CKESTRADlg::logBox(const QString &text)
{
    QString line = text;
    line.replace(QStringLiteral("\r\n"), QStringLiteral("，"));
    line.replace(QLatin1Char('\n'), QStringLiteral("，"));
    // A caller that logged the outcome itself may have added the system's
    // words in parentheses after the box's text.
    const QString last = m_log.lastText();
    const bool saidByCaller = m_log.entryCount() != m_boxLineEntry &&
                              (last == line || last == text || last.startsWith(line + QStringLiteral("（")));
    if (!saidByCaller && !line.isEmpty())
        LogLine(line);
    m_boxLineEntry = m_log.entryCount();
}

void CKESTRADlg::showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex)
{
    ctl(IDC_ADDRESS_COMBO).setCurSel(addressIndex);
    if (baudIndex)
        ctl(IDC_BAUD_COMBO).setCurSel(*baudIndex);
    ctl(IDC_PARITY_COMBO).setCurSel(parityIndex);
}

void CKESTRADlg::rememberLineSettings() { m_panel.writeComSet(); }

void CKESTRADlg::showExceptionCount() { ctl(IDC_EXCEPTION_COUNT).setText(QString::number(m_state.ExceptionCount)); }

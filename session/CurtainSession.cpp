#include "session/CurtainSession.h"

#include "engine/Operations.h"
#include "link/AdapterKey.h"
#include "link/PseudoTerminal.h"
#include "link/RoutingSerialBackend.h"
#include "link/SerialAdvice.h"
#include "link/SystemPorts.h"
#include "record/ReplayLine.h"
#include "setting/SaveFailureReport.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// The line records and replays, whatever carries it.
std::unique_ptr<serial::SerialBackend> sessionLine(std::unique_ptr<serial::SerialBackend> backend)
{
    return std::make_unique<record::SessionLine>(backend ? std::move(backend)
                                                         : std::make_unique<serial::RoutingSerialBackend>());
}

} // namespace

CurtainSession::CurtainSession(tk::UiServices &ui, SettingLocation setting,
                               std::unique_ptr<serial::SerialBackend> backend, SessionFrontEnd &frontEnd)
    : m_frontEnd(frontEnd)
    , m_ui(ui)
    , m_setting(std::move(setting))
    , m_lineChoice(m_setting.folder + QStringLiteral("/ComSet.ini"))
    , m_port(sessionLine(std::move(backend)))
    , m_engine(m_state, m_port, m_ui, *this)
    , m_parameterFile(*this)
    , m_pages(*this)
    , m_search(*this, m_lineChoice)
    , m_recorder(*this)
    , m_adapter(m_lineChoice)
{
    m_ui.onBox = [this](const QString &text, const QString &, tk::Icon) { logBox(text); };
    m_lineChoice.addListener(this);
    setLineTimings();
}

CurtainSession::~CurtainSession()
{
    m_lineChoice.removeListener(this);
    m_ui.onBox = nullptr;
}

void CurtainSession::openLog(const ProgramSettings &settings)
{
    m_log.onWarning = [this](const QString &text) {
        m_ui.messageBox(text, QStringLiteral("日志"), tk::Icon::Warning, tk::Buttons::Ok);
    };
    m_log.setLimits(settings.logLimits());
    m_log.OpenDailyLog(settingDir());
    logSettingLocation();
}

// A replay's frames come from its recording, not from a line: the log keeps
// the traffic of lines only (a replay's opening, closing and refused writes
// are logged as any line's).
void CurtainSession::logTraffic(const QString &text)
{
    if (m_port.carriesLineTime())
        m_log.LogLine(text);
}

void CurtainSession::holdTraffic(const QString &text)
{
    if (m_port.carriesLineTime())
        m_log.holdLine(text);
}

void CurtainSession::logReply(const QString &frame, const QString &verdict)
{
    if (m_port.carriesLineTime())
        m_log.LogLines(frame, verdict);
}

void CurtainSession::setLineTimings()
{
    const LineChoice::Pace pace = m_lineChoice.pace();
    m_state.irdaMode = m_lineChoice.irda() ? 1 : 0;
    m_state.PollIntervalTicks = pace.pollIntervalTicks;
    m_state.ReplyTimeoutTicks = pace.replyTimeoutTicks;
    m_state.ProbeIntervalTicks = pace.probeIntervalTicks;
}

void CurtainSession::lineChoiceChanged(int parts)
{
    if (parts & LineChoice::Irda)
        setLineTimings();
    if (parts & LineChoice::Port)
        followAdapter();
}

// Only a serial device has an adapter the system describes. A port of the
// front end's last listing is described by it; the system is asked only for
// another (kestra-cli's --port). A pseudo-terminal has none, and the
// system's list (which never holds one) is not read for it.
QString CurtainSession::adapterKey() const
{
    const QString &port = m_lineChoice.portName();
    if (serial::PortName(port).kind() != serial::PortName::Kind::Serial || record::ReplayLine::handles(port) ||
        serial::isPseudoTerminal(port))
        return port;
    const auto listed = m_listedDescriptions.constFind(port);
    return serial::adapterKey(
        port, listed != m_listedDescriptions.constEnd() ? *listed : serial::describeSystemPorts().value(port));
}

void CurtainSession::followAdapter()
{
    useAdapterTuning(m_lineChoice.portName().isEmpty() ? std::nullopt
                                                       : ProgramSettings::adapterTuning(settingDir(), adapterKey()));
}

void CurtainSession::useAdapterTuning(const std::optional<ProgramSettings::AdapterTuning> &tuning)
{
    m_adapterTuning = tuning;
    m_engine.setProbeAllowanceUs(tuning ? 1000LL * tuning->probeWindowMs : 0,
                                 serial::isPseudoTerminal(m_lineChoice.portName()));
}

bool CurtainSession::keepAdapterTuning(const ProgramSettings::AdapterTuning &tuning)
{
    const FileWriteResult saved = ProgramSettings::saveAdapterTuning(settingDir(), adapterKey(), tuning);
    reportSaveFailure(m_ui, m_log, saved);
    if (!saved.ok())
        return false;
    useAdapterTuning(tuning);
    return true;
}

// Every caller (the connect button, IrDA, a serial settings write, a
// connect of kestra-cli) goes on whatever the outcome; a failed save is
// said here, once for all of them and once while it keeps failing.
void CurtainSession::rememberLine() { sayLineSaved(saveLine()); }

FileWriteResult CurtainSession::saveLine() const { return m_lineChoice.save(); }

void CurtainSession::sayLineSaved(const FileWriteResult &saved) { m_lineSaveFailure.report(m_ui, m_log, saved); }

CurtainSession::ConnectStart CurtainSession::startConnect(std::optional<BlockSet> reads)
{
    if (m_state.offline)
        closeOffline();
    if (!m_engine.claimLine(engine::Op::Connect))
        return ConnectStart::LineBusy;
    if (!m_engine.OpenLink())
        return ConnectStart::PortNotOpened;
    m_engine.startConnectSequence(reads && !reads->empty() ? reads : std::nullopt);
    return ConnectStart::Started;
}

void CurtainSession::disconnect()
{
    m_state.connected = 0;
    m_adapterBack.reset();
    LogLine(QStringLiteral("断开连接"));
}

std::optional<AdapterTracker::Replug>
CurtainSession::portsListed(const QList<serial::ListedPort> &ports,
                            const QMap<QString, serial::PortDescription> &descriptions)
{
    m_listedDescriptions = descriptions;
    std::optional<AdapterTracker::Replug> replug = m_adapter.portsListed(ports);
    if (!replug)
        return replug;
    LogLine(AdapterTracker::replugText(*replug));
    if (m_state.connected)
        m_adapterBack = replug;
    return replug;
}

// A lost line's operation ends by its time-out; until then the offer waits.
void CurtainSession::offerReconnect()
{
    if (!m_adapterBack || engine::Operations::holder(m_state) || m_state.busyLink)
        return;
    const AdapterTracker::Replug replug = *std::exchange(m_adapterBack, std::nullopt);
    if (m_state.connected)
        m_frontEnd.adapterBack(replug);
}

CurtainSession::ConnectStart CurtainSession::reconnect()
{
    m_adapterBack.reset();
    m_state.connected = 0;
    LogLine(QStringLiteral("在%1上重新连接光栅").arg(AdapterTracker::shortName(m_lineChoice.portName())));
    return startConnect();
}

record::ReplayPlayer &CurtainSession::openReplay(std::unique_ptr<record::ReplayPlayer> player)
{
    // The recording's blocks take the images: a file shown offline is left.
    closeOffline();
    record::ReplayPlayer &playing = *player;
    auto replayLine = std::make_unique<record::ReplayLine>(std::move(player));
    const QString port = replayLine->portName();
    line().setReplay(std::move(replayLine));
    m_engine.setTrafficClock([&playing] {
        return engine::TrafficTime{playing.wallMs(), engine::realTrafficTime().monotonicUs};
    });
    m_lineChoice.choosePort(port);
    const int address = playing.header().address;
    if (address >= 1 && address <= LineChoice::kAddressCount)
        m_lineChoice.chooseAddressIndex(address - 1);
    return playing;
}

void CurtainSession::closeReplay()
{
    m_engine.setTrafficClock({});
    line().setReplay(nullptr);
}

record::ReplayPlayer *CurtainSession::replay() { return line().replay() ? &line().replay()->player() : nullptr; }

void CurtainSession::tick()
{
    m_engine.tick();
    reportProgress();
    // A lost port brings no further reply: the measurements shown are old.
    if (m_port.isBroken())
        m_pages.page1().setStale(true);
    offerReconnect();
}

int CurtainSession::countingTicksAhead() const
{
    if (m_port.isBroken() || m_adapterBack)
        return 0;
    return m_engine.countingTicksAhead();
}

// A Setting folder away from the program is worth a line: the user looks
// for ComSet.ini and the log beside the program first.
void CurtainSession::logSettingLocation()
{
    if (m_setting.besideProgram)
        return;
    LogLine(QStringLiteral("设置文件夹：%1").arg(QDir::toNativeSeparators(m_setting.folder)));
    if (!m_setting.seeded.isEmpty())
        LogLine(
            QStringLiteral("默认设置已从%1复制：%2")
                .arg(QDir::toNativeSeparators(m_setting.defaultsFolder), m_setting.seeded.join(QStringLiteral("、"))));
}

void CurtainSession::showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex)
{
    m_lineChoice.chooseSettings(addressIndex, baudIndex, parityIndex);
}

void CurtainSession::showReplyState(const QString &exceptionText, std::int64_t exceptionCount)
{
    m_frontEnd.showReplyState(exceptionText, exceptionCount);
}

void CurtainSession::operationStarted(engine::Op op)
{
    m_pages.operationStarted(op);
    m_progressTold.reset();
    reportProgress();
}

void CurtainSession::reportProgress()
{
    SessionProgress now;
    if (m_state.busyAutoAddress) {
        now.op = engine::Op::AutoAddress;
        now.done = m_lineChoice.addressIndex() + 1;
        now.total = 247;
        now.baudRate = m_lineChoice.baudRate();
        now.found = m_search.found();
    } else {
        const engine::Op sequences[] = {engine::Op::Connect, engine::Op::ReadAll, engine::Op::WriteAll};
        const auto running = std::find_if(std::begin(sequences), std::end(sequences),
                                          [this](engine::Op op) { return m_state.*engine::Operations::row(op).busy; });
        if (running == std::end(sequences)) {
            m_progressTold.reset();
            return;
        }
        now.op = *running;
        now.total = int(kRegisterBlocks.size());
        for (const RegisterBlockRow &block : kRegisterBlocks)
            now.done += m_state.*block.readRequest == 0 ? 1 : 0;
    }
    const auto same = [](const SessionProgress &a, const SessionProgress &b) {
        return a.op == b.op && a.done == b.done && a.baudRate == b.baudRate && a.found == b.found;
    };
    if (m_progressTold && same(*m_progressTold, now))
        return;
    m_progressTold = now;
    m_frontEnd.progress(now);
}

void CurtainSession::operationEnded(const engine::OperationOutcome &outcome)
{
    m_pages.operationEnded(outcome);
    m_parameterFile.operationEnded(outcome);
    m_frontEnd.operationEnded(outcome);
}

void CurtainSession::liveDataArrived()
{
    m_pages.page1().refreshFromReply();
    m_frontEnd.liveDataArrived();
}

// What the user can do about the port that did not open, said in the kit's
// box; a port the user may not use is not "missing or in use".
engine::OpenFailureAdvice CurtainSession::adviseOpenFailure() const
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

// The values shown came over a line that is now gone.
void CurtainSession::portDidNotOpen() { m_pages.page1().setStale(true); }

// A line that broke under an operation has just ended it by the time-out.
void CurtainSession::replyTimedOut()
{
    if (const auto fatal = m_port.fatalError())
        advise(SerialAdvice::forBrokenLine(m_port.portName(), *fatal));
}

void CurtainSession::advise(const QString &advice)
{
    if (advice.isEmpty())
        return;
    LogLine(advice);
    m_ui.messageBox(advice, QString::fromUtf8(SerialAdvice::kCaption), tk::Icon::Information, tk::Buttons::Ok);
}

// The box's text on one line, as the log has it. A caller that logged the
// same text right before its box has said it already; a box that repeats
// the box before it is logged again.
void CurtainSession::logBox(const QString &text)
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

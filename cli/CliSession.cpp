#include "cli/CliSession.h"

#include "cli/ExitCode.h"
#include "cli/InterruptSignal.h"
#include "cli/PortName.h"
#include "link/AdapterIdentity.h"
#include "link/PortName.h"
#include "link/SystemPorts.h"
#include "link/Tick.h"
#include "record/ReplayLine.h"
#include "session/LineTexts.h"
#include "setting/ProgramSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace {

bool gInterrupted = false;

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

} // namespace

// Ctrl-C must not kill the program in the middle of an operation: it only
// sets a flag (in the event loop), and the command ends what it runs, so
// that the curtain is left as the window would leave it.
void CliSession::catchSignals()
{
    InterruptSignal::install([] { gInterrupted = true; });
}

CliSession::CliSession(const CliOptions &options, SettingLocation setting)
    : m_options(options)
    , m_curtain(
          std::make_unique<CurtainSession>(m_ui, std::move(setting), nullptr, static_cast<SessionFrontEnd &>(*this)))
    , m_ticker([this] { tickOnce(); }, [this] { return m_curtain->countingTicksAhead(); })
{
    m_ticker.setIntervalMs(options.tickMs > 0 ? options.tickMs : kTickIntervalMs);
    m_curtain->engine().setTickPacer(&m_ticker);
}

CliSession::~CliSession()
{
    m_ticker.stop();
    m_curtain->engine().setTickPacer(nullptr);
}

void CliSession::tickOnce()
{
    if (aroundTick)
        aroundTick();
    m_curtain->tick();
    if (aroundTick)
        aroundTick();
}

SettingLocation CliSession::settingLocation(const CliOptions &options)
{
    // --home names the folder that holds Setting/.
    if (!options.home.isEmpty())
        return SettingLocation::besideProgramIn(options.home);
    return SettingLocation::resolve(QCoreApplication::applicationDirPath(), SettingLocation::userDataFolder());
}

bool CliSession::start()
{
    CurtainSession &curtain = *m_curtain;
    if (m_options.verbose)
        curtain.log().onLine = [](const QString &line) { err() << line << Qt::endl; };
    const ProgramSettings settings = ProgramSettings::load(curtain.settingDir());
    curtain.openLog(settings);
    // Nobody watches a script's line at a person's pace: fast unless
    // --live-refresh says otherwise, for this run only.
    const bool fast = m_options.fastLiveRefresh.value_or(true);
    curtain.engine().setLiveRefresh(fast ? engine::TransactionEngine::LiveRefresh::Fast
                                         : engine::TransactionEngine::LiveRefresh::Standard);
    curtain.lineChoice().load();
    if (!choosePort())
        return false;
    // The pace the line check kept for this adapter, unless the command
    // line names one.
    if (curtain.adapterTuning() && !m_options.fastLiveRefresh)
        curtain.engine().setLiveRefresh(curtain.adapterTuning()->fastPace
                                            ? engine::TransactionEngine::LiveRefresh::Fast
                                            : engine::TransactionEngine::LiveRefresh::Standard);
    applyLineSettings(m_options.line);
    return true;
}

// The port named on the command line while it is there (a network serial
// server and a replay always are); without one, the ports the window would
// list. The system is not asked for its ports when the one to use is named.
bool CliSession::choosePort()
{
    SharedState &st = m_curtain->state();
    QStringList ports;
    const QString named = portPath(m_options.port);
    if (!named.isEmpty() &&
        (serial::PortName(named).isNetwork() || record::ReplayLine::handles(named) || serial::namedPortPresent(named)))
        ports << named;
    if (named.isEmpty())
        ports << serial::makeSystemPortLister()->list();

    st.resetPortTables();
    for (int i = 0; i < ports.size() && i < SharedState::kPortSlots; ++i)
        st.PortTable[i] = ports[i];
    st.portsAvailable = ports.isEmpty() ? 0 : 1;
    if (!named.isEmpty() && !ports.contains(named)) {
        err() << "kestra-cli: error: " << m_options.port << ": no such port" << Qt::endl;
        return false;
    }
    if (ports.isEmpty()) {
        err() << "kestra-cli: error: no serial port found; name one with --port" << Qt::endl;
        return false;
    }
    // Without --port only a port that leaves no choice is taken, and said.
    if (named.isEmpty() && ports.size() > 1) {
        err() << "kestra-cli: error: " << ports.size() << " serial ports (" << ports.join(QStringLiteral(", "))
              << "); name one with --port" << Qt::endl;
        return false;
    }
    if (named.isEmpty())
        err() << "kestra-cli: note: using " << ports.first() << ", the one serial port there is" << Qt::endl;
    m_curtain->lineChoice().choosePort(named.isEmpty() ? ports.first() : named);
    m_namedPort = named;
    if (m_options.followAdapter)
        followPorts();
    return true;
}

// The list the port was chosen from tells its adapter; every notice of the
// system's or of the named port's folder lists the ports again.
void CliSession::followPorts()
{
    m_lister = serial::makeSystemPortLister();
    m_portWatcher = std::make_unique<PortWatcher>([this] { listPorts(); });
    m_portWatcher->follow(*m_lister);
    m_portWatcher->watch({}, m_namedPort.isEmpty() ? QStringList() : QStringList{m_namedPort});
    listPorts();
}

void CliSession::listPorts()
{
    QStringList ports;
    if (!m_namedPort.isEmpty() && serial::namedPortPresent(m_namedPort))
        ports << m_namedPort;
    ports << m_lister->list();
    ports.removeDuplicates();
    if (const auto replug = m_curtain->portsListed(serial::listedPorts(ports, m_lister->descriptions())))
        err() << "kestra-cli: the adapter was plugged in again: " << AdapterTracker::moveText(*replug) << Qt::endl;
}

// A port named by the system's own name for it is that device; any other
// path is the user's, relative to the current folder unless absolute (a
// link to a pseudo-terminal made beside a script, "tty-link" or
// "./tty-link"), and is opened by its full path, since the serial kit
// would look for a bare name among the system's devices.
QString CliSession::portPath(const QString &named)
{
    if (named.isEmpty() || serial::PortName(named).isNetwork() || record::ReplayLine::handles(named))
        return named;
    const QString device = PortName::systemDevice(named);
    if (!device.isEmpty())
        return device;
    const QFileInfo file(named);
    return file.isRelative() && file.exists() ? file.absoluteFilePath() : named;
}

// What the command line names replaces what ComSet.ini gave.
void CliSession::applyLineSettings(const CliOptions::Line &line)
{
    LineChoice &chosen = m_curtain->lineChoice();
    if (line.address > 0)
        chosen.chooseAddressIndex(line.address - 1);
    if (line.baudRate > 0)
        chosen.chooseBaudIndex(LineChoice::baudIndexOf(line.baudRate));
    if (line.parityIndex >= 0)
        chosen.chooseParityIndex(line.parityIndex);
}

bool CliSession::interrupted() const { return gInterrupted; }
void CliSession::clearInterrupt() { gInterrupted = false; }

bool CliSession::runUntil(const std::function<bool()> &done, int limitMs)
{
    // Whoever looks at every tick gets every tick on time.
    m_ticker.setSkipping(!aroundTick);
    m_ticker.start();
    QElapsedTimer clock;
    clock.start();
    // Without a time limit processEvents() sleeps until something happens;
    // the ticker sees to it that something does, every tick.
    while (!done() && !gInterrupted && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    m_ticker.stop();
    return done();
}

int CliSession::connectCurtain(std::optional<BlockSet> reads)
{
    const bool lineNamed = m_options.line.baudRate > 0 || m_options.line.parityIndex >= 0;
    if (serial::PortName(portName()).isGateway() && (lineNamed || m_options.verbose))
        err() << "kestra-cli: note: behind a Modbus TCP gateway the baud rate and parity are the gateway's "
                 "settings; --baud and --parity do not reach the curtain (--address is the unit id)"
              << Qt::endl;
    else if (serial::PortName(portName()).isNetwork() && (lineNamed || m_options.verbose))
        err() << "kestra-cli: note: behind a network serial server the baud rate and parity are the server's "
                 "settings; --baud and --parity do not reach the curtain"
              << Qt::endl;
    m_curtain->log().LogLine(LineTexts::kConnectClicked);
    return awaitConnect(m_curtain->startConnect(reads));
}

int CliSession::reconnect() { return awaitConnect(m_curtain->reconnect()); }

int CliSession::awaitConnect(CurtainSession::ConnectStart start)
{
    m_connectEnding.reset();
    // A busy line or a port that does not open has been said in its box.
    if (start != CurtainSession::ConnectStart::Started)
        return kExitNoAnswer;
    // The connect button is pressed at any moment of the window's tick; the
    // command presses it right on one, so its first request leaves at once.
    tickOnce();
    runUntil([this] { return !st().busyConnect; }, 60000);
    if (st().connected == 1) {
        // Remembered once the curtain has answered at them, so that a wrong
        // --address is not the next command's default.
        m_curtain->rememberLine();
        return kExitDone;
    }
    // A time-out has said so in its box; a connect cut short has not.
    if (!m_connectEnding)
        err() << "kestra-cli: the curtain did not answer" << Qt::endl;
    reportPortFailure();
    return kExitNoAnswer;
}

void CliSession::disconnect()
{
    m_curtain->log().LogLine(LineTexts::kConnectClicked);
    m_curtain->disconnect();
}

// The system's reason for a line that broke during the connect. A port that
// did not open has had it said in the kit's box already.
void CliSession::reportPortFailure()
{
    const CSerialPort &port = m_curtain->port();
    if (port.lastOpenResult() != serial::SerialBackend::OpenResult::Ok)
        return;
    const QString reason = port.lastError();
    if (!reason.isEmpty())
        err() << "kestra-cli: " << reason << Qt::endl;
}

ReportLine CliSession::reportLine() const { return {portName(), baudRate(), line().parityName(), address()}; }

void CliSession::operationEnded(const engine::OperationOutcome &outcome)
{
    if (outcome.op == engine::Op::Connect)
        m_connectEnding = outcome.ending;
    if (outcome.op == m_awaited)
        m_ended = outcome;
}

std::optional<engine::OperationOutcome> CliSession::runUntilEnded(engine::Op op, int limitMs)
{
    m_awaited = op;
    m_ended.reset();
    runUntil([this] { return m_ended.has_value(); }, limitMs);
    m_awaited.reset();
    return std::exchange(m_ended, std::nullopt);
}

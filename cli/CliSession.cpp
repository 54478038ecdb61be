#include "cli/CliSession.h"

#include "cli/ExitCode.h"
#include "cli/InterruptSignal.h"
#include "link/TcpSerialBackend.h"
#include "link/Tick.h"
#include "setting/ComSetFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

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
    , m_setting(std::move(setting))
{
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(options.tickMs > 0 ? options.tickMs : kTickIntervalMs);
    QObject::connect(&m_ticker, &QTimer::timeout, [this] {
        if (aroundTick)
            aroundTick();
        m_dlg->OnTimer();
        if (aroundTick)
            aroundTick();
    });
}

CliSession::~CliSession()
{
    m_ticker.stop();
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
    AppOptions app;
    app.exeDir = m_options.home.isEmpty() ? QCoreApplication::applicationDirPath() : m_options.home;
    app.setting = m_setting;
    if (!m_options.port.isEmpty())
        app.extraPorts << m_options.port;
    m_dlg = std::make_unique<CKESTRADlg>(m_ui, std::move(app));
    if (m_options.verbose)
        m_dlg->log().onLine = [](const QString &line) { err() << line << Qt::endl; };
    m_dlg->OnInitDialog();
    m_dlg->setFastLiveRefresh(m_options.fastLiveRefresh.value_or(true));

    const auto &table = st().PortTable;
    int index = 0;
    if (!m_options.port.isEmpty()) {
        index = int(std::find(table.begin(), table.end(), m_options.port) - table.begin());
        if (index >= int(table.size())) {
            err() << "kestra-cli: " << m_options.port << ": no such port" << Qt::endl;
            return false;
        }
    } else if (st().portsAvailable == 0) {
        err() << "kestra-cli: no serial port found; name one with --port" << Qt::endl;
        return false;
    }
    m_dlg->ctl(IDC_PORT_COMBO).setCurSel(index);
    applyLineSettings(m_options.line);
    return true;
}

// What the command line names replaces what ComSet.ini gave the panel.
void CliSession::applyLineSettings(const CliOptions::Line &line)
{
    if (line.address > 0)
        m_dlg->ctl(IDC_ADDRESS_COMBO).setCurSel(line.address - 1);
    if (line.baudRate > 0)
        m_dlg->ctl(IDC_BAUD_COMBO).setCurSel(int(std::find(std::begin(ComSetFile::kBaudRates),
                                                           std::end(ComSetFile::kBaudRates), line.baudRate)
                                                 - std::begin(ComSetFile::kBaudRates)));
    if (line.parityIndex >= 0)
        m_dlg->ctl(IDC_PARITY_COMBO).setCurSel(line.parityIndex);
}

bool CliSession::interrupted() const { return gInterrupted; }
void CliSession::clearInterrupt() { gInterrupted = false; }

bool CliSession::runUntil(const std::function<bool()> &done, int limitMs)
{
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

int CliSession::connect()
{
    const bool lineNamed = m_options.line.baudRate > 0 || m_options.line.parityIndex >= 0;
    if (serial::TcpSerialBackend::handles(m_dlg->panel().selectedPortName()) && (lineNamed || m_options.verbose))
        err() << "kestra-cli: note: behind a network serial server the baud rate and parity are the server's "
                 "settings; --baud and --parity do not reach the curtain" << Qt::endl;
    const std::size_t before = m_ui.boxes().size();
    m_dlg->userClick(IDC_CONNECT);
    runUntil([this] { return !st().busyConnect; }, 60000);
    if (st().connected == 1)
        return kExitDone;
    if (m_ui.boxes().size() == before)
        err() << "kestra-cli: the curtain did not answer" << Qt::endl;
    reportPortFailure();
    return kExitNoAnswer;
}

// The system's reason for a line that broke during the connect. A port that
// did not open has had it said in the kit's box already.
void CliSession::reportPortFailure()
{
    if (m_dlg->port().lastOpenResult() != serial::SerialBackend::OpenResult::Ok)
        return;
    const QString reason = m_dlg->port().lastError();
    if (!reason.isEmpty())
        err() << "kestra-cli: " << reason << Qt::endl;
}

void CliSession::showPage(int index)
{
    m_dlg->setCurrentPage(index);
    m_dlg->showCurrentPage();
}

// The window on a network serial server: kestra-sim --tcp on the loopback
// address, the window's own backend choosing the TCP transport for a port
// written tcp://HOST:PORT.

#include "cli/CliProcess.h"
#include "link/TcpSerialBackend.h"
#include "link/Tick.h"
#include "pages/measurement/MeasurementIds.h"
#include "support/KestraFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTimer>

using namespace clitest;

namespace {

// Joins a kestra-sim process and a window living in the test. OnTimer() is called here only by
// ticker, which runs only inside runUntil(), so a test decides when the window's ticks pass.
class NetworkPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        // A skip in SetUp() keeps the test body from running, but TearDown() still runs, then with
        // dlg null.
        if (!QFileInfo(simProgram()).isExecutable())
            GTEST_SKIP() << "kestra-sim is not built";
        // Port 0 lets the system pick a free one; sim.port then holds the address to connect to.
        ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
        ASSERT_TRUE(sim.port.startsWith(QStringLiteral("tcp://127.0.0.1:"))) << sim.port.toStdString();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
        AppOptions options;
        options.exeDir = dir.path();
        // No ports of the machine itself, so the list's one entry comes from extraPorts wherever
        // the test runs.
        options.portLister = std::make_unique<FixedPortLister>(QStringList{});
        options.extraPorts << sim.port;
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options)); // the program's own backend
        // Set before onInitDialog() so that lines logged during the start are caught as well.
        dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
        dlg->onInitDialog();
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] { dlg->OnTimer(); });
    }

    void TearDown() override
    {
        // Stopped first, since its handler uses dlg.
        ticker.stop();
        dlg.reset();
    }

    bool runUntil(const std::function<bool()> &done, int milliseconds)
    {
        ticker.start(kTickIntervalMs);
        QElapsedTimer clock;
        clock.start();
        // WaitForMoreEvents blocks until something happens; the running ticker wakes it, so the
        // time limit is looked at even when the simulator is silent.
        while (!done() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        // Asked again rather than remembered: a condition met in the last round still counts, and
        // a time-out gives false.
        return done();
    }

    // A message box ends the wait too, so a refused connection does not take the full 20 seconds;
    // the second look at connected tells the two endings apart.
    bool connect()
    {
        dlg->userClick(IDC_CONNECT);
        return runUntil([this] { return dlg->state().connected == 1 || !ui.boxes.empty(); }, 20000) &&
               dlg->state().connected == 1;
    }

    Simulator sim;
    QTemporaryDir dir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    QStringList logLines;
    QTimer ticker;
};

} // namespace

TEST_F(NetworkPortTest, TheWindowListsTheServerConnectsAndSamples)
{
    const tk::Control &ports = dlg->ctl(IDC_PORT_COMBO);
    ASSERT_EQ(ports.items().size(), 1);
    EXPECT_TRUE(ports.items().first().startsWith(sim.port));
    EXPECT_TRUE(ports.items().first().contains(QStringLiteral("串口服务器"))); // baud and parity are the server's
    ASSERT_TRUE(connect()) << logLines.join('\n').toStdString();
    EXPECT_EQ(dlg->state().ChannelCount, 480);

    dlg->page1().userClick(meas::IDC_SAMPLING);
    // Counted after the click, so the four frames awaited are new ones and show polling that
    // repeats.
    const auto frames = dlg->state().RxFrameCount;
    ASSERT_TRUE(runUntil([&] { return dlg->state().RxFrameCount >= frames + 4; }, 10000));
    EXPECT_EQ(dlg->state().busyLivePoll, 1);
    EXPECT_FALSE(dlg->page1().ctl(meas::IDC_TOTAL_COUNT).text().isEmpty());
    // The same button ends sampling. busySampling falls while ticks pass, hence the second wait.
    dlg->page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(runUntil([&] { return dlg->state().busySampling == 0; }, 5000));
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join('|').toStdString();
    EXPECT_FALSE(dlg->port().isOpen());
}

// The server going away mid-operation is an unplugged port: the kit's box,
// the port released, and the operation ended by the reply time-out.
TEST_F(NetworkPortTest, ADroppedConnectionIsAnUnpluggedPort)
{
    ASSERT_TRUE(connect());
    dlg->state().ReplyTimeoutTicks = 60; // the time-out's length is not what is tested here
    dlg->userMenu(ID_READ_ALL);
    // Open before any tick has run, so the kill below strikes in the middle of the read.
    ASSERT_TRUE(dlg->port().isOpen());
    sim.kill();
    ASSERT_TRUE(runUntil([this] { return dlg->state().busyReadAll == 0; }, 10000));

    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.front().caption, QStringLiteral("COM WaitCommEvent Error"));
    EXPECT_TRUE(ui.boxes.front().text.startsWith(sim.port));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_FALSE(dlg->port().backend().isOpen());
}

// Nothing listens on the port any more, so loopback refuses the connection at once and no time-out
// has to be set.
TEST(TcpSerialBackend, AServerThatIsNotThereIsAMissingPortNamingTheHost)
{
    application();
    QTcpServer probe; // a free loopback port, closed again at once
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();

    serial::TcpSerialBackend backend;
    EXPECT_EQ(backend.open(QStringLiteral("tcp://127.0.0.1:%1").arg(port), 19200, 'n'),
              serial::SerialBackend::OpenResult::NotFound);
    EXPECT_TRUE(backend.errorText().contains(QStringLiteral("127.0.0.1:%1").arg(port)))
        << backend.errorText().toStdString();
    EXPECT_FALSE(backend.isOpen());
}

TEST(TcpSerialBackend, ReadsHostAndPortFromThePortName)
{
    // The scheme is read in either case, and an IPv6 host comes back without its brackets. Refused
    // are a missing port, 99999 (above 65535, the largest TCP port), an empty host, anything after
    // the port, and a name without the scheme.
    const struct {
        const char *name;
        bool valid;
        const char *host;
        quint16 port;
    } cases[] = {
        {"tcp://127.0.0.1:4001", true, "127.0.0.1", 4001}, {"TCP://10.0.0.7:502", true, "10.0.0.7", 502},
        {"tcp://[::1]:4001", true, "::1", 4001},           {"tcp://127.0.0.1", false, "", 0},
        {"tcp://127.0.0.1:99999", false, "", 0},           {"tcp://:4001", false, "", 0},
        {"tcp://127.0.0.1:4001/x", false, "", 0},          {"/dev/ttyUSB0", false, "", 0},
    };
    for (const auto &c : cases) {
        const serial::PortName port(QLatin1String(c.name));
        EXPECT_EQ(port.hasAddress(), c.valid) << c.name;
        // The host and port of the invalid rows are only fillers and are not compared.
        if (c.valid) {
            EXPECT_EQ(port.host(), QLatin1String(c.host)) << c.name;
            EXPECT_EQ(port.tcpPort(), c.port) << c.name;
        }
    }
}

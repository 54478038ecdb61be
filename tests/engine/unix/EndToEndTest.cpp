// The real line: QSerialPort on the pseudo-terminal of a running kestra-sim,
// in real time, with the engine ticking from a QTimer as in the program.

#include "link/Tick.h"
#include "link/unix/QtSerialBackend.h"
#include "support/SessionFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// kestra-sim is built beside the tests, in the sim folder of the same tree.
QString simulatorProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../sim/kestra-sim"); }

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        if (!QFileInfo(simulatorProgram()).isExecutable())
            GTEST_SKIP() << "kestra-sim is not built: " << simulatorProgram().toStdString();
        simulator.start(simulatorProgram(), {});
        ASSERT_TRUE(simulator.waitForStarted(5000));
        ASSERT_TRUE(simulator.waitForReadyRead(5000));
        devicePath = QString::fromUtf8(simulator.readLine()).trimmed();
        ASSERT_TRUE(devicePath.startsWith(QLatin1Char('/'))) << devicePath.toStdString();

        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
        // Without a backend of its own the session opens the real QSerialPort.
        session = std::make_unique<CurtainSession>(ui, SettingLocation::besideProgramIn(dir.path()), nullptr, frontEnd);
        session->log().onLine = [this](const QString &text) { logLines.append(text); };
        frontEnd.start(*session, devicePath);
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] { session->tick(); });
    }

    void TearDown() override
    {
        ticker.stop();
        session.reset();
        if (simulator.state() == QProcess::NotRunning)
            return;
        simulator.terminate();
        if (!simulator.waitForFinished(3000))
            simulator.kill();
    }

    // Runs the program's event loop, ticking every kTickIntervalMs, until
    // the predicate holds or the time is up.
    bool runUntil(const std::function<bool()> &done, int milliseconds)
    {
        ticker.start(kTickIntervalMs);
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        ticker.stop();
        return done();
    }

    bool connect()
    {
        session->lineChoice().chooseAddressIndex(64);
        if (session->startConnect() != CurtainSession::ConnectStart::Started)
            return false;
        return runUntil([this] { return st().connected == 1 || !ui.boxes.empty(); }, 20000) && st().connected == 1;
    }
    SharedState &st() { return session->state(); }

    QProcess simulator;
    QString devicePath;
    QTemporaryDir dir;
    tk::ScriptedUi ui;
    TestFrontEnd frontEnd;
    std::unique_ptr<CurtainSession> session;
    QStringList logLines;
    QTimer ticker;
};

} // namespace

TEST_F(EndToEndTest, ConnectsToTheSimulatorInRealTime)
{
    ASSERT_TRUE(connect()) << logLines.join(QLatin1Char('\n')).toStdString();

    // A pseudo-terminal refuses parity and RTS: that raises no box.
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(st().CrcErrorCount, 0);
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_EQ(st().Block4300.dev(0x4306), 0x0702);
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::Completed);
    EXPECT_FALSE(session->port().isOpen());
}

// The far end vanishing while the port is open: a pseudo-terminal whose
// master is gone reports a read error (a pulled USB adapter a resource
// error) while QSerialPort still calls itself open. The kit shows its box,
// releases the port, and the read ends by the reply time-out.
TEST_F(EndToEndTest, TheDeviceVanishingMidOperationEndsItByTheTimeOut)
{
    ASSERT_TRUE(connect());
    session->engine().onReadAll();
    ASSERT_TRUE(session->port().isOpen());
    simulator.kill();
    simulator.waitForFinished(3000);
    ASSERT_TRUE(runUntil([this] { return st().busyReadAll == 0; }, 20000));

    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_TRUE(QStringList({"COM ReadFile Error", "COM WaitCommEvent Error"}).contains(ui.boxes.front().caption))
        << ui.boxes.front().caption.toStdString();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_TRUE(logLines.contains(QStringLiteral("读取所有参数超时")));
    EXPECT_FALSE(session->port().backend().isOpen());
}

TEST(QtSerialBackend, TellsAMissingDeviceFromOtherFailures)
{
    serial::QtSerialBackend backend;
    EXPECT_EQ(backend.open(QStringLiteral("/dev/ttyKESTRA-NONE"), 19200, 'n'),
              serial::SerialBackend::OpenResult::NotFound);
    EXPECT_FALSE(backend.isOpen());
    EXPECT_FALSE(serial::QtSerialBackend::isPseudoTerminal(QStringLiteral("/dev/null")));
}

// A request handed to the port right before the operation closes it has
// been logged as sent: it reaches the line, closed port or not.
TEST(QtSerialBackend, ABlockWrittenJustBeforeCloseReachesTheLine)
{
    application();
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));
    // Raw: the terminal must not echo or translate the bytes.
    termios raw{};
    ::tcgetattr(master, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(master, TCSANOW, &raw);

    serial::QtSerialBackend backend;
    ASSERT_EQ(backend.open(slave, 19200, 'n'), serial::SerialBackend::OpenResult::Ok);
    const QByteArray request = QByteArray::fromHex("410431000003");
    ASSERT_TRUE(backend.write(request));
    backend.close();

    QByteArray arrived;
    pollfd wait{master, POLLIN, 0};
    while (arrived.size() < request.size() && ::poll(&wait, 1, 500) > 0) {
        char buffer[64];
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        arrived.append(buffer, int(n));
    }
    ::close(master);
    EXPECT_EQ(arrived.toHex(' '), request.toHex(' '));
}

// The real line: QSerialPort on the pseudo-terminal of a running kestra-sim,
// in real time, with the engine ticking from a QTimer as in the program.

#include "link/QtSerialBackend.h"
#include "link/Tick.h"
#include "support/KestraFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace {

// Yields the process's one QCoreApplication: the first call creates it unless one already exists,
// and later calls return the same object. It is never deleted, so it outlives every test.
QCoreApplication &application()
{
    // Static because QCoreApplication keeps a reference to argc and uses argv for as long as it
    // lives.
    static int argc = 1;
    static char name[] = "test_link";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// kestra-sim is built beside the tests, in the sim folder of the same tree.
QString simulatorProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../sim/kestra-sim");
}

class EndToEndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come first: applicationDirPath(), used to find the simulator, needs an application
        // object.
        application();
        if (!QFileInfo(simulatorProgram()).isExecutable())
            GTEST_SKIP() << "kestra-sim is not built: " << simulatorProgram().toStdString();
        simulator.start(simulatorProgram(), {});
        ASSERT_TRUE(simulator.waitForStarted(5000));
        ASSERT_TRUE(simulator.waitForReadyRead(5000));
        // The first line the simulator prints is taken as the path of its pseudo-terminal; the
        // check for a leading slash stops the test early on other output.
        devicePath = QString::fromUtf8(simulator.readLine()).trimmed();
        ASSERT_TRUE(devicePath.startsWith(QLatin1Char('/'))) << devicePath.toStdString();
    }

    void TearDown() override
    {
        // Also reached after a skip or a failed start, when there is no process to end.
        if (simulator.state() == QProcess::NotRunning)
            return;
        simulator.terminate();
        if (!simulator.waitForFinished(3000))
            simulator.kill();
    }

    QProcess simulator;
    QString devicePath;
};

} // namespace

TEST_F(EndToEndTest, ConnectsToTheSimulatorInRealTime)
{
    // Declared before the dialog and so destroyed after it: the folder exists for as long as the
    // dialog uses it as its exeDir.
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
    tk::ScriptedUi ui;
    AppOptions options;
    options.exeDir = dir.path();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{devicePath});
    CKESTRADlg dlg(ui, std::move(options)); // the real QSerialPort
    QStringList logLines;
    dlg.log().onLine = [&](const QString &text) { logLines.append(text); };
    dlg.OnInitDialog();

    const auto &table = dlg.state().PortTable;
    const auto entry = std::find(table.begin(), table.end(), devicePath);
    // Without an entry the index computed below would point past the table.
    ASSERT_NE(entry, table.end());
    dlg.ctl(IDC_PORT_COMBO).setCurSel(int(entry - table.begin()));
    dlg.ctl(IDC_ADDRESS_COMBO).setCurSel(64);
    dlg.userClick(IDC_CONNECT);

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { dlg.OnTimer(); });
    ticker.start(kTickIntervalMs);
    QElapsedTimer clock;
    clock.start();
    // Ticks are delivered only while events are processed here. The loop ends on connection, at
    // the first message box, or after 20 seconds, so a failure cannot hang the test.
    while (!dlg.state().connected && ui.boxes.empty() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticker.stop();

    // A pseudo-terminal refuses parity and RTS: that raises no box.
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dlg.state().connected, 1) << logLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.state().CrcErrorCount, 0);
    EXPECT_EQ(dlg.state().ChannelCount, 480);
    EXPECT_EQ(dlg.state().Block4300.dev(0x4306), 0x0702);
    EXPECT_EQ(dlg.ctl(IDC_CONNECT).text(), QStringLiteral("断开"));
    // Being connected does not mean holding the port: it is expected to be closed again by now.
    EXPECT_FALSE(dlg.port().isOpen());
}

TEST(QtSerialBackend, TellsAMissingDeviceFromOtherFailures)
{
    serial::QtSerialBackend backend;
    EXPECT_EQ(backend.open(QStringLiteral("/dev/ttyKESTRA-NONE"), 19200, 'n'),
              serial::SerialBackend::OpenResult::NotFound);
    EXPECT_FALSE(backend.isOpen());
    // An existing device node that is no pseudo-terminal must not be taken for one.
    EXPECT_FALSE(serial::QtSerialBackend::isPseudoTerminal(QStringLiteral("/dev/null")));
}

// The demo: the program's own simulated curtain on a pseudo-terminal (over
// TCP on Windows), listed first, reached through the real serial port code in
// real time with the panel's first-start settings.

#include "PanelFixture.h"

#include "link/Tick.h"

// The program's main folder is built into the program only.
#include "app/main/DemoMode.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

namespace {

QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "test_panel";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

// The window with the demo curtain listed first, connected as a user does.
void connectAtOnce(const QString &portName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
    tk::ScriptedUi ui;
    AppOptions options;
    options.exeDir = dir.path();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{QStringLiteral("/dev/ttyS0")});
    options.extraPorts = {portName};
    CKESTRADlg dlg(ui, std::move(options)); // the real serial port or TCP connection
    QStringList logLines;
    dlg.log().onLine = [&](const QString &text) { logLines.append(text); };
    dlg.onInitDialog();
    ASSERT_EQ(dlg.ctl(IDC_PORT_COMBO).items(),
              (QStringList{ConnectionPanel::displayName(portName), QStringLiteral("ttyS0")}));
    ASSERT_EQ(dlg.ctl(IDC_PORT_COMBO).curSel(), 0);

    dlg.userClick(IDC_CONNECT);
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] { dlg.OnTimer(); });
    ticker.start(kTickIntervalMs);
    QElapsedTimer clock;
    clock.start();
    while (!dlg.state().connected && ui.boxes.empty() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ticker.stop();

    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dlg.state().connected, 1) << logLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dlg.ctl(IDC_CONNECT).text(), QStringLiteral("断开"));
}

// On a pseudo-terminal where the system has them, else over TCP.
TEST(DemoModeTest, AFirstStartConnectsToTheDemoCurtainAtOnce)
{
    application();
    QString portName;
    const std::unique_ptr<QObject> curtain = startDemoCurtain(&portName);
    if (!curtain)
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    ASSERT_FALSE(portName.isEmpty());
    connectAtOnce(portName);
}

// Windows' demo: the curtain as a network serial server on the loopback.
TEST(DemoModeTest, TheNetworkDemoCurtainIsListedFirstAndConnectsAtOnce)
{
    application();
    QString portName;
    const std::unique_ptr<QObject> curtain = startNetworkDemoCurtain(&portName);
    ASSERT_TRUE(curtain);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^tcp://127\\.0\\.0\\.1:[1-9][0-9]*$")).match(portName).hasMatch())
        << portName.toStdString();
    connectAtOnce(portName);
}

} // namespace

// The demo: the program's own simulated curtain on a pseudo-terminal, listed
// first, reached through the real QSerialPort in real time with the panel's
// first-start settings.

#include "PanelFixture.h"

#include "link/Tick.h"

// The program's main folder is built into the program only.
#include "app/main/DemoMode.cpp"

#include <QCoreApplication>
#include <QElapsedTimer>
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

TEST(DemoModeTest, AFirstStartConnectsToTheDemoCurtainAtOnce)
{
    application();
    QString devicePath;
    const std::unique_ptr<QObject> curtain = startDemoCurtain(&devicePath);
    if (!curtain)
        GTEST_SKIP() << "no pseudo-terminal to be had here";
    ASSERT_FALSE(devicePath.isEmpty());

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
    tk::ScriptedUi ui;
    AppOptions options;
    options.exeDir = dir.path();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{QStringLiteral("/dev/ttyS0")});
    options.extraPorts = {devicePath};
    CKESTRADlg dlg(ui, std::move(options)); // the real QSerialPort
    QStringList logLines;
    dlg.log().onLine = [&](const QString &text) { logLines.append(text); };
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.ctl(IDC_PORT_COMBO).items(),
              (QStringList{ConnectionPanel::displayName(devicePath), QStringLiteral("ttyS0")}));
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

} // namespace

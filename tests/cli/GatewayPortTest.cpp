// Curtains behind Modbus TCP gateways, end to end: kestra-cli and the window
// against two gateways (kestra-sim --modbus-tcp and pymodbus's own Modbus TCP
// server), for the commands a commissioning script runs and for every way a
// gateway fails.

#include "cli/GatewayPeers.h"
#include "link/Tick.h"
#include "pages/measurement/MeasurementIds.h"
#include "setting/Gbk.h"
#include "support/KestraFixture.h"

#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTimer>

using namespace clitest;

namespace {

QString readGbk(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? fromGbk(file.readAll()) : QString();
}

class GatewayCliTest : public CliFixture, public ::testing::WithParamInterface<PeerKind> {
protected:
    void SetUp() override
    {
        CliFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(peer.start()) << peer.error.toStdString();
    }
    QString dailyLog() const
    {
        return readGbk(settingFile(QStringLiteral("Log/KESTRA-") + QDate::currentDate().toString("yyyyMMdd") +
                                   QStringLiteral("-Log.txt")));
    }

    GatewayPeer peer{GetParam()};
};

std::string peerLabel(const testing::TestParamInfo<PeerKind> &info)
{
    return info.param == PeerKind::Simulator ? "sim" : "pymodbus";
}

} // namespace

TEST_P(GatewayCliTest, ReadsTheCurtainAndLogsTheMbapFrames)
{
    const Result result = cli({"read", "comm", "--port", peer.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("[通讯配置]\n本机地址（1-247）: 65\n波特率: 19200\n校验: 无校验\n"));
    const QString log = dailyLog();
    // The page shows Block3100 alone, and the connect reads it alone.
    EXPECT_TRUE(log.contains(QStringLiteral("发送数据1:00 01 00 00 00 06 41 03 31 00 00 03 \r\n")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("接收数据1:00 01 00 00 00 09 41 03 06 00 41 "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("光栅连接成功")));
}

TEST_P(GatewayCliTest, SaveThenLoadWithDownloadRoundTrips)
{
    const QString file = home.path() + QStringLiteral("/gateway.ini");
    const Result saved = cli({"save", file, "--port", peer.port});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.toStdString();
    EXPECT_TRUE(readGbk(file).contains(QStringLiteral("16386 =480")));
    const Result loaded = cli({"load", file, "--download", "--port", peer.port});
    EXPECT_EQ(loaded.exitCode, 0) << loaded.err.toStdString();
    EXPECT_TRUE(loaded.err.contains(QStringLiteral("写入参数成功"))) << loaded.err.toStdString();
}

TEST_P(GatewayCliTest, WatchPrintsOneLinePerSample)
{
    const Result result = cli({"watch", "--count", "5", "--fields", "FBB,blocked", "--port", peer.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("time,FBB,blocked"));
    const QRegularExpression row(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[\\d:.]{12},[\\d.]+,\\d+$"));
    for (int k = 1; k < lines.size(); ++k)
        EXPECT_TRUE(row.match(lines[k]).hasMatch()) << lines[k].toStdString();
}

// --baud and --parity do not reach a curtain behind a gateway; the note
// says so, and --address is the unit id.
TEST_P(GatewayCliTest, TheBaudRateNamedIsSaidToBeTheGateways)
{
    const Result result = cli({"read", "comm", "--baud", "9600", "--port", peer.port});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("baud rate and parity are the gateway's settings")))
        << result.err.toStdString();
}

// Each fault ends the command with a message and exit code 2, well within
// the command's own time limit.
TEST_P(GatewayCliTest, EachFaultOfTheGatewayEndsWithAClearMessage)
{
    const struct {
        const char *name;
        GatewayFault fault;
        const char *message;
    } cases[] = {
        {"half-open", GatewayFault::HalfOpen, "通讯超时，请检查通讯参数设置"},
        {"wrong transaction id", GatewayFault::WrongTransaction, "通讯超时，请检查通讯参数设置"},
        {"no curtain at the unit id", GatewayFault::NoTarget,
         "通讯超时，网关报告：0B-网关目标设备无响应，网关没有收到光栅的应答，请检查光栅地址（单元号）和网关的串口设置"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(peer.start(c.fault)) << peer.error.toStdString();
        QElapsedTimer clock;
        clock.start();
        const Result result = cli({"read", "--port", peer.port});
        EXPECT_EQ(result.exitCode, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_LT(clock.elapsed(), 15000);
    }
}

TEST_P(GatewayCliTest, ARefusedConnectionNamesTheGateway)
{
    const QString port = peer.port;
    peer.stop();
    const Result result = cli({"read", "--port", port});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.err.contains(port + QStringLiteral(": "))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("Modbus TCP 网关"))) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QStringLiteral("没有发现此串口或被占用")));
}

INSTANTIATE_TEST_SUITE_P(Peers, GatewayCliTest, testing::Values(PeerKind::Simulator, PeerKind::Pymodbus), peerLabel);

// The unit ids only, once: the baud rate is the gateway's.
TEST_F(CliFixture, FindWalksTheUnitIdsOfAGateway)
{
    GatewayPeer peer(PeerKind::Simulator);
    ASSERT_TRUE(peer.start(GatewayFault::NoTarget)) << peer.error.toStdString(); // the curtain is at unit id 12
    const Result result = cli({"find", "--port", peer.port}, 1);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("unit id 12 (the baud rate is the gateway's)\n"));
    EXPECT_TRUE(result.err.contains(QStringLiteral("searching unit ids 1 to 247 through the gateway")))
        << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("searching at"))) << result.err.toStdString();

    // In JSON the rate is null, as for a network serial server, in the
    // search for one curtain and for all of them alike.
    const Result one = cli({"find", "--json", "--port", peer.port}, 1);
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(one.out.toUtf8()).object(),
              (QJsonObject{{"address", 12}, {"baud", QJsonValue()}, {"gateway", true}}));
    const Result all = cli({"find", "--all", "--json", "--port", peer.port}, 1);
    ASSERT_EQ(all.exitCode, 0) << all.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(all.out.toUtf8()).array();
    ASSERT_EQ(list.size(), 1) << all.out.toStdString();
    EXPECT_EQ(list[0].toObject()["baud"], QJsonValue());
    EXPECT_EQ(list[0].toObject()["address"], QJsonValue(12));
}

namespace {

// The window with the program's own backend on a gateway's port.
class GatewayWindowTest : public ::testing::TestWithParam<PeerKind> {
protected:
    void SetUp() override
    {
        application();
        if (!QFileInfo(simProgram()).isExecutable())
            GTEST_SKIP() << "kestra-sim is not built";
        ASSERT_TRUE(peer.start()) << peer.error.toStdString();
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Setting/Log")));
        AppOptions options;
        options.exeDir = dir.path();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{});
        options.extraPorts << peer.port;
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->log().onLine = [this](const QString &text) { logLines.append(text); };
        dlg->onInitDialog();
        ticker.setTimerType(Qt::PreciseTimer);
        QObject::connect(&ticker, &QTimer::timeout, [this] { dlg->OnTimer(); });
    }
    void TearDown() override
    {
        ticker.stop();
        dlg.reset();
    }

    bool runUntil(const std::function<bool()> &done, int milliseconds)
    {
        ticker.start(kTickIntervalMs);
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < milliseconds)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
        return done();
    }
    bool connect()
    {
        ui.clear();
        dlg->userClick(IDC_CONNECT);
        return runUntil([this] { return dlg->state().busyConnect == 0 && dlg->state().connected == 1; }, 20000);
    }

    GatewayPeer peer{GetParam()};
    QTemporaryDir dir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    QStringList logLines;
    QTimer ticker;
};

} // namespace

// The gateway goes away while the curtain is sampled: the kit's box names
// it, the sampling ends by the reply time-out, and once the gateway is back
// the next connect works.
TEST_P(GatewayWindowTest, ADroppedConnectionEndsTheSamplingAndReconnectingWorksWhenTheGatewayIsBack)
{
    const tk::Control &ports = dlg->ctl(IDC_PORT_COMBO);
    ASSERT_EQ(ports.items().size(), 1);
    EXPECT_EQ(ports.items().first(), peer.port + QStringLiteral("（波特率、校验由网关设定）"));
    ASSERT_TRUE(connect()) << logLines.join('\n').toStdString();
    EXPECT_EQ(dlg->state().ChannelCount, 480);

    dlg->page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(runUntil([&] { return dlg->state().busyLivePoll == 1 && dlg->state().RxFrameCount >= 5; }, 10000))
        << logLines.join('\n').toStdString();
    dlg->state().ReplyTimeoutTicks = 100; // the time-out's length is not what is tested here
    const quint16 tcpPort = peer.tcpPort();
    peer.stop();
    ASSERT_TRUE(runUntil([this] { return dlg->state().busySampling == 0; }, 10000));
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.boxes.front().caption, QStringLiteral("COM WaitCommEvent Error"));
    EXPECT_TRUE(ui.boxes.front().text.startsWith(peer.port)) << ui.boxes.front().text.toStdString();
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_FALSE(dlg->port().backend().isOpen());

    // Still connected in name, as after a time-out on a serial line: the
    // user disconnects and connects again.
    dlg->userClick(IDC_CONNECT);
    ASSERT_EQ(dlg->state().connected, 0);
    ASSERT_TRUE(peer.start(GatewayFault::None, tcpPort)) << peer.error.toStdString();
    ASSERT_TRUE(connect()) << ui.texts().join('|').toStdString();
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Peers, GatewayWindowTest, testing::Values(PeerKind::Simulator, PeerKind::Pymodbus),
                         [](const testing::TestParamInfo<PeerKind> &info) {
                             return std::string(info.param == PeerKind::Simulator ? "sim" : "pymodbus");
                         });

// The whole program through a Modbus TCP gateway (the simulated one, in
// process): the same operations and time-outs as on a serial line, the
// frames in the daily log with their MBAP header, and the gateway's own
// failures named where the user looks.

#include "support/SessionFixture.h"

namespace {

class GatewayEngineTest : public SessionFixture {
protected:
    QString linePortName() const override { return QStringLiteral("modbus-tcp://192.168.1.20"); }

    // The time-out's length is not what is tested here.
    bool connectQuickly(int address = 65)
    {
        st().ReplyTimeoutTicks = 120;
        return connect(address);
    }
};

} // namespace

TEST_F(GatewayEngineTest, ConnectsAndWritesWithMbapFramesLoggedAsSentAndReceived)
{
    ASSERT_TRUE(connect()) << logLines.join('\n').toStdString();
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_TRUE(logged(QStringLiteral("发送数据1:00 01 00 00 00 06 41 03 30 00 00 38 ")));
    // 56 registers: 112 bytes of data behind the unit id, function and byte count.
    EXPECT_TRUE(loggedStartingWith(QStringLiteral("接收数据1:00 01 00 00 00 73 41 03 70 ")));
    EXPECT_EQ(frames().first().size(), 12);
    EXPECT_TRUE(logged(QStringLiteral("光栅连接成功")));

    showPage(1);
    pages().page2().userSelect(pages::_2SystemConfig::Id::IDC_SCAN_METHOD, 2);
    pages().page2().userClick(pages::_2SystemConfig::Id::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return !st().busySystemWrite; }));
    EXPECT_EQ(curtain().reg(0x3000), 0x0002);
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
    EXPECT_FALSE(port().isOpen());
}

// A curtain that is not at the unit id asked for: the gateway answers 0x0B
// for it every time, and the time-out's last box says so.
TEST_F(GatewayEngineTest, AGatewayThatCannotReachTheCurtainIsNamedInTheTimeOut)
{
    ASSERT_FALSE(connectQuickly(12));
    EXPECT_TRUE(
        logged(QStringLiteral("网关异常：0B-网关目标设备无响应（网关没有收到光栅的应答，请检查光栅地址（单元号）"
                              "和网关的串口设置）")));
    EXPECT_TRUE(logged(QStringLiteral("连接超时")));
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n网关报告：0B-网关目标设备无响应\r\n"
                                                "网关没有收到光栅的应答，请检查光栅地址（单元号）和网关的串口设置"));
    EXPECT_EQ(frontEnd.exceptionText, QStringLiteral("0B-网关目标设备无响应"));
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::TimedOut);

    // The gateway heard from the curtain at last: the next connect is a
    // plain one.
    ui.clear();
    ASSERT_TRUE(connectQuickly(65));
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join('|').toStdString();
}

TEST_F(GatewayEngineTest, APathThatIsNotThereIsSaidAsSuch)
{
    line->gateway().faults().pathUnavailable = true;
    ASSERT_FALSE(connectQuickly());
    ASSERT_FALSE(ui.boxes.empty());
    EXPECT_EQ(ui.texts().last(),
              QStringLiteral("通讯超时\r\n网关报告：0A-网关路径不可用\r\n网关无法把请求转发到光栅所在的串口"));
}

// A late copy of the reply before goes ahead of every second reply: it is
// logged and dropped, and the reply behind it taken.
TEST_F(GatewayEngineTest, ALateReplyAheadOfTheAwaitedOneIsDropped)
{
    line->gateway().faults().staleReplyEvery = 2;
    ASSERT_TRUE(connect());
    EXPECT_TRUE(logged(QStringLiteral("接收数据事务号不符（迟到的应答），已丢弃")));
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_TRUE(ui.boxes.empty()) << ui.texts().join('|').toStdString();
}

// A gateway that answers with the wrong transaction id only: nothing it says
// is taken, and the operation ends by the time-out.
TEST_F(GatewayEngineTest, OnlyWrongTransactionIdsEndByTheTimeOut)
{
    line->gateway().faults().wrongTransactionEvery = 1;
    ASSERT_FALSE(connectQuickly());
    EXPECT_TRUE(logged(QStringLiteral("接收数据事务号不符（迟到的应答），已丢弃")));
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_EQ(st().Block4300.DeviceImage, decltype(st().Block4300.DeviceImage){});
}

// Accepted and never answered: the operation ends by the reply time-out
// with the serial line's words; nothing waits for ever.
TEST_F(GatewayEngineTest, AHalfOpenGatewayEndsByTheTimeOut)
{
    line->gateway().faults().mute = true;
    ASSERT_FALSE(connectQuickly());
    EXPECT_EQ(ui.texts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_EQ(st().busyConnect, 0);
    EXPECT_FALSE(port().isOpen());
}

namespace {

class GatewaySearchTest : public GatewayEngineTest {
protected:
    sim::CurtainSettings curtainSettings() const override
    {
        sim::CurtainSettings settings;
        settings.address = 12;
        settings.baudRate = 9600; // the gateway's line, not the panel's
        return settings;
    }
};

} // namespace

// The search through a gateway walks the unit ids at the panel's rate and
// never switches it: the line's rate is the gateway's.
TEST_F(GatewaySearchTest, TheSearchWalksTheUnitIdsAndLeavesTheBaudRate)
{
    lineChoice().chooseBaudIndex(1);
    session->search().onButton();
    ASSERT_EQ(st().busyAutoAddress, 1);
    ASSERT_TRUE(tickUntil([this] { return !st().busyAutoAddress; }, 20000));
    EXPECT_EQ(lineChoice().addressIndex(), 11);
    EXPECT_EQ(lineChoice().baudIndex(), 1);
    EXPECT_TRUE(logged(QStringLiteral("光栅地址：12   光栅波特率：19200")));

    // No curtain at all: after unit id 247 the walk starts again at the
    // same rate.
    curtain().faults().silent = true;
    session->search().onButton();
    ASSERT_TRUE(tickUntil([this] { return st().waitBaudSwitch > 0; }, 20000));
    ASSERT_TRUE(tickUntil([this] { return st().SearchAddress == 1; }, 2000));
    EXPECT_EQ(lineChoice().baudIndex(), 1);
    session->search().onButton();
    EXPECT_EQ(st().busyAutoAddress, 0);
}

// A write the gateway cannot pass on waits for the reply time-out, as a
// write whose acknowledgement is lost on a serial line does: the curtain
// refused nothing, so nothing says it did, and no outcome is claimed.
TEST_F(GatewayEngineTest, AWriteTheGatewayCannotPassOnEndsByTheTimeOutNamingTheGateway)
{
    ASSERT_TRUE(connect());
    showPage(1);
    ui.clear();
    st().ReplyTimeoutTicks = 120;
    line->gateway().faults().pathUnavailable = true;
    pages().page2().userSelect(pages::_2SystemConfig::Id::IDC_SCAN_METHOD, 2);
    pages().page2().userClick(pages::_2SystemConfig::Id::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return !st().busySystemWrite; }));
    EXPECT_EQ(ui.texts(),
              (QStringList{"参数设置超时\r\n请重新下载参数",
                           "通讯超时\r\n网关报告：0A-网关路径不可用\r\n网关无法把请求转发到光栅所在的串口"}));
    EXPECT_FALSE(frontEnd.writeOutcome(engine::Op::SystemWrite).has_value());
    EXPECT_NE(curtain().reg(0x3000), 0x0002);
}

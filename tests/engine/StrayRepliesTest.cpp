// Replies that are not the answer asked for, against the simulated curtain
// on a serial line and behind a Modbus TCP gateway: a gateway's answers to
// earlier requests, refusals, and a curtain that answers from another
// address. None of them stops the line, floods it, or leaves the user
// without a hint.

#include "support/SessionFixture.h"
#include "toolkit/Translation.h"

namespace {

struct Line {
    const char *name;
    const char *portName; // empty: the simulator's serial line
    bool fast;
};

class StrayRepliesTest : public SessionFixture, public testing::WithParamInterface<Line> {
protected:
    QString linePortName() const override { return QString::fromUtf8(GetParam().portName); }
    void SetUp() override
    {
        SessionFixture::SetUp();
        setFastLiveRefresh(GetParam().fast);
    }
    bool gateway() const { return *GetParam().portName != '\0'; }
    // Connects while every request is refused: by the curtain, or by a
    // gateway that cannot reach it. False, as the time-out ends the connect.
    bool connectWhileRefused()
    {
        if (gateway())
            line->gateway().faults().pathUnavailable = true;
        else
            curtain().faults().exception.everyNth = 1;
        return connect();
    }
};

} // namespace

// Refused, a read is asked again a slot later, not at once: the time-out
// comes after as many requests at either pace, one a slot.
TEST_P(StrayRepliesTest, ARefusedReadIsAskedAgainOnlyASlotLater)
{
    ASSERT_FALSE(connectWhileRefused());
    EXPECT_EQ(boxTexts().size(), 1u);
    const int slotCount = st().ReplyTimeoutTicks / (st().PollIntervalTicks + 1);
    EXPECT_GE(frames().size(), slotCount - 1);
    EXPECT_LE(frames().size(), slotCount + 1);
}

// A curtain that answers every request from another address: the time-out's
// last box names the address it used, below the usual words.
TEST_P(StrayRepliesTest, ATimeOutNamesTheAddressTheCurtainAnsweredFrom)
{
    curtain().faults().wrongAddress.everyNth = 1;
    curtain().faults().wrongAddressValue = 12;
    ASSERT_FALSE(connect());
    const QString box = QStringLiteral("通讯超时\r\n请检查通讯参数设置\r\n光栅以地址 12 应答，请检查地址设置");
    EXPECT_EQ(boxTexts(), QStringList{box});
    EXPECT_TRUE(logged(QString(box).replace(QStringLiteral("\r\n"), QStringLiteral("，"))));
    EXPECT_EQ(tk::english(box), QStringLiteral("Communication timed out\nPlease check the communication settings\n"
                                               "The curtain answered as address 12: check the address setting"));

    // A damaged address names nothing (a gateway drops what is damaged).
    if (gateway())
        return;
    ui.clear();
    curtain().faults().corruptCrc.everyNth = 1;
    ASSERT_FALSE(connect());
    EXPECT_EQ(boxTexts(), QStringList{"通讯超时\r\n请检查通讯参数设置"});
}

INSTANTIATE_TEST_SUITE_P(Lines, StrayRepliesTest,
                         testing::Values(Line{"serial_standard", "", false}, Line{"serial_fast", "", true},
                                         Line{"gateway_standard", "modbus-tcp://192.168.1.20", false},
                                         Line{"gateway_fast", "modbus-tcp://192.168.1.20", true}),
                         [](const testing::TestParamInfo<Line> &info) { return std::string(info.param.name); });

namespace {

class StaleGatewayTest : public SessionFixture, public testing::WithParamInterface<bool> {
protected:
    QString linePortName() const override { return QStringLiteral("modbus-tcp://192.168.1.20"); }
};

} // namespace

// Every third answer of the gateway carries the transaction id of the
// request before it, and no other answer comes: each is dropped, and the
// read asked again a slot later, not at the time-out. Connecting, reading
// everything and sampling go on as on a clean line.
TEST_P(StaleGatewayTest, AStaleAnswerIsDroppedAndTheReadAskedAgain)
{
    setFastLiveRefresh(GetParam());
    line->gateway().faults().wrongTransactionEvery = 3;
    ASSERT_TRUE(connect()) << boxTexts().join('|').toStdString();
    engine().onReadAll();
    ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    pages().page1().userClick(1007);
    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    const qint64 before = st().RxFrameCount;
    tick(4 * 125);

    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join('|').toStdString();
    EXPECT_TRUE(logged(QStringLiteral("接收数据事务号不符（迟到的应答），已丢弃")));
    EXPECT_GT(st().RxFrameCount - before, 12) << "samples kept coming";
    EXPECT_EQ(st().busyLivePoll, 1);
}

INSTANTIATE_TEST_SUITE_P(Paces, StaleGatewayTest, testing::Bool(), [](const testing::TestParamInfo<bool> &info) {
    return std::string(info.param ? "fast" : "standard");
});

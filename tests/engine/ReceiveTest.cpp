// What the engine makes of each frame taken off the line, fed with
// hand-made bytes while a request of its own is in flight (the simulated
// curtain is silent): the log lines, counters and exception text, and what
// is stored.

#include "support/ModbusBytes.h"
#include "support/SessionFixture.h"

using namespace modbus_bytes;

namespace {

class ReceiveTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        curtain().faults().silent = true;
        ASSERT_TRUE(engine().OpenLink());
    }
    // A reply completes on the tenth quiet tick.
    void arrive(const QByteArray &chunk)
    {
        receive(chunk);
        tick(10);
    }
    // A read goes out, as the dispatcher sends it.
    void expectRead(int function, int start, int count) { ASSERT_TRUE(engine().sendRead(function, start, count)); }
    void expectWrite(int start, std::initializer_list<std::int32_t> values)
    {
        const std::vector<std::int32_t> v(values);
        ASSERT_TRUE(engine().sendWrite(start, v.data(), int(v.size())));
    }
    QString exceptionBox() const { return frontEnd.exceptionText; }
};

} // namespace

TEST_F(ReceiveTest, EveryFrameIsLoggedAndCountedBeforeItIsJudged)
{
    expectRead(0x03, 0x3100, 3);
    receive(bytes({0x41, 0x03, 0x02, 0x00}));
    tick(9);
    EXPECT_EQ(st().RxFrameCount, 0) << "the line has not been quiet long enough";
    tick(1);
    EXPECT_EQ(st().RxFrameCount, 1);
    EXPECT_EQ(st().RxByteCount, 4);
    EXPECT_TRUE(logged(QStringLiteral("发送数据1:41 03 31 00 00 03 05 F7 ")));
    EXPECT_TRUE(logged(QStringLiteral("接收数据1:41 03 02 00 ")));
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x03-接收数据验证错误"));
    EXPECT_EQ(st().CrcErrorCount, 1);
}

TEST_F(ReceiveTest, AReplyInSeveralChunksIsOneFrame)
{
    expectRead(0x04, 0x4300, 7);
    st().reqBlock4300Read = 1;
    const QByteArray reply = readReply(65, 0x04, counting(7, 0xFFF9));
    receive(reply.left(5));
    tick(3);
    receive(reply.mid(5, 6));
    tick(9);
    receive(reply.mid(11));
    tick(10);

    EXPECT_EQ(st().RxFrameCount, 1);
    EXPECT_EQ(st().reqBlock4300Read, 0);
    EXPECT_EQ(st().Block4300.dev(0x4300), 0xFFF9);
    EXPECT_EQ(st().Block4300.dev(0x4306), 0xFFFF) << "registers are stored unsigned";
    EXPECT_EQ(exceptionBox(), QStringLiteral("00-操作正确"));
}

TEST_F(ReceiveTest, ExceptionRepliesShowTheirTextAndCount)
{
    struct Case {
        int function, code;
        const char *text;
    } cases[] = {
        {0x90, 4, "04-写寄存器错误"},
        {0x83, 4, "04-读寄存器错误"},
        {0x84, 4, "04-读寄存器错误"},
        {0x83, 1, "01-不支持的功能码"},
        {0x83, 2, "02-寄存器地址+寄存器数量错误"},
        {0x84, 3, "03-寄存器数量错误"},
        {0x83, 7, ""},
        {0x83, 0x0B, ""}, // a gateway's code has its text only from a gateway
    };
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        if (c.function == 0x90)
            expectWrite(0x3003, {0x0303});
        else
            expectRead(c.function & 0x7F, 0x3000, 56);
        st().busyLink = 1;
        st().waitReply = 0;
        arrive(withCrc(bytes({65, c.function, c.code})));
        EXPECT_EQ(exceptionBox(), QString::fromUtf8(c.text));
        EXPECT_EQ(st().ExceptionCount, ++count);
        EXPECT_EQ(frontEnd.exceptionCountShown, count);
        EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x80-接收数据验证正确"));
        EXPECT_EQ(st().waitReply, 10) << "an exception does not count as an answer";
        EXPECT_TRUE(engine().lineFree()) << "but it ends the transaction";
    }
}

TEST_F(ReceiveTest, AnExceptionWithABadCrcIsCountedAsACrcError)
{
    expectRead(0x03, 0x3000, 56);
    arrive(bytes({65, 0x83, 0x02, 0x00, 0x00}));
    EXPECT_EQ(st().ExceptionCount, 0);
    EXPECT_EQ(st().CrcErrorCount, 1);
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x80-接收数据验证错误"));
}

TEST_F(ReceiveTest, AReplyFromAnotherAddressIsOnlyCounted)
{
    expectRead(0x04, 0x4300, 7);
    st().reqBlock4300Read = 1;
    arrive(readReply(66, 0x04, counting(7)));

    EXPECT_TRUE(logged(QStringLiteral("接收地址错误")));
    EXPECT_EQ(st().AddressErrorCount, 1);
    EXPECT_EQ(st().reqBlock4300Read, 1);
    EXPECT_EQ(st().Block4300.dev(0x4300), 0);
    EXPECT_EQ(exceptionBox(), QString());
}

TEST_F(ReceiveTest, AnInputRegisterReplyIsLoggedWithTheHoldingRegisterText)
{
    expectRead(0x04, 0x4200, 14);
    arrive(readReply(65, 0x04, counting(14)));
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x03-接收数据验证正确"));
}

// A reply that answers another request is dropped: it stores nothing, and
// the request in flight still takes its own reply.
TEST_F(ReceiveTest, AReplyThatDoesNotAnswerTheRequestStoresNothing)
{
    struct Case {
        const char *name;
        QByteArray reply;
        const char *log;
    } cases[] = {
        {"another function", readReply(65, 0x03, counting(44)), "返回命令0x03-接收数据与请求不符"},
        {"another block's registers", readReply(65, 0x04, counting(22)), "返回命令0x03-接收数据长度错误"},
        {"an acknowledgement", withCrc(bytes({65, 0x10, 0x40, 0x00, 0x00, 0x2C})), "返回命令0x10-接收数据与请求不符"},
    };
    expectRead(0x04, 0x4000, 44);
    st().reqBlock4000Read = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        arrive(c.reply);
        EXPECT_EQ(logLines.last(), QString::fromUtf8(c.log));
        EXPECT_EQ(st().reqBlock4000Read, 1);
        EXPECT_EQ(st().Block4000.dev(0x4000), 0);
        EXPECT_EQ(st().gotBlock4000, 0);
        EXPECT_EQ(st().gotWriteAck, 0);
    }
    arrive(readReply(65, 0x04, counting(44)));
    EXPECT_EQ(st().reqBlock4000Read, 0);
    EXPECT_EQ(st().Block4000.dev(0x4000), 1);
}

TEST_F(ReceiveTest, AWriteIsAcknowledgedOnlyByItsOwnEcho)
{
    expectWrite(0x3003, {0x0303});
    arrive(withCrc(bytes({65, 0x10, 0x12, 0x34, 0x00, 0x01})));
    EXPECT_EQ(st().gotWriteAck, 0);
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x10-接收数据与请求不符"));

    arrive(withCrc(bytes({65, 0x10, 0x30, 0x03, 0x00, 0x01})));
    EXPECT_EQ(st().gotWriteAck, 1);
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x10-接收数据验证正确"));
}

// A second copy of a reply already taken answers nothing and changes
// nothing.
TEST_F(ReceiveTest, ALateDuplicateReplyIsDropped)
{
    expectRead(0x04, 0x4300, 7);
    arrive(readReply(65, 0x04, counting(7)));
    ASSERT_EQ(st().Block4300.dev(0x4300), 1);
    st().reqBlock4300Read = 1;

    arrive(readReply(65, 0x04, counting(7, 100)));
    EXPECT_EQ(logLines.last(), QStringLiteral("接收数据无对应请求，已丢弃"));
    EXPECT_EQ(st().Block4300.dev(0x4300), 1);
    EXPECT_EQ(st().reqBlock4300Read, 1);
}

TEST_F(ReceiveTest, BytesBehindAReadRepliesCrcAreIgnored)
{
    expectRead(0x04, 0x4300, 7);
    arrive(readReply(65, 0x04, counting(7)) + bytes({0xDE, 0xAD}));
    EXPECT_EQ(st().reqBlock4300Read, 0);
    EXPECT_EQ(st().Block4300.dev(0x4306), 7);
}

// The CRC of a read reply sits where its byte count says: a frame that ends
// before that is rejected.
TEST_F(ReceiveTest, AFrameShorterThanItsByteCountIsRejected)
{
    expectRead(0x04, 0x4300, 7);
    st().reqBlock4300Read = 1;
    arrive(readReply(65, 0x04, counting(7)).left(10));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证错误")));
    EXPECT_EQ(st().reqBlock4300Read, 1);
    EXPECT_EQ(st().Block4300.dev(0x4300), 0);
}

TEST_F(ReceiveTest, AReplyWithTooFewRegistersIsNoAnswer)
{
    expectRead(0x04, 0x4000, 44);
    st().reqBlock4000Read = 1;
    st().busyLink = 1;
    st().waitReply = 0;
    tick(20);

    arrive(readReply(65, 0x04, {7, 8}));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据长度错误")));
    EXPECT_EQ(st().reqBlock4000Read, 1);
    EXPECT_EQ(st().Block4000.dev(0x4002), 0);
    EXPECT_EQ(st().waitReply, 30) << "a rejected reply is no answer";
}

// The auto-address probe asks for one register of Block3100; its reply is
// stored as far as it goes.
TEST_F(ReceiveTest, AProbeReplyStoresTheOneRegisterItCarries)
{
    st().Block3100.DeviceImage = {0, 0x5555, 0x6666};
    ASSERT_TRUE(engine().sendProbe());
    st().reqBlock3100Read = 1;
    arrive(readReply(65, 0x03, {0x0041}));

    EXPECT_EQ(st().reqBlock3100Read, 0);
    EXPECT_EQ(st().Block3100.dev(0x3100), 0x0041);
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x0041);
    EXPECT_EQ(st().Block3100.dev(0x3101), 0x5555);
}

// A reply is taken the moment it is complete and resets waitReply: one that
// arrives just before the time-out's tick prevents it.
TEST_F(ReceiveTest, AReplyJustBeforeTheTimeOutPreventsIt)
{
    expectRead(0x04, 0x4300, 7);
    st().busyLink = 1;
    st().waitReply = st().ReplyTimeoutTicks;
    receive(readReply(65, 0x04, counting(7)));
    EXPECT_EQ(st().waitReply, 0);
    tick(1);

    EXPECT_EQ(st().busyLink, 1);
    EXPECT_EQ(st().waitReply, 1);
    EXPECT_TRUE(ui.boxes.empty());
}

// Only what reached the port is logged as sent; a request the port could
// not take gets a line of its own and is not counted.
TEST_F(ReceiveTest, ARequestIsLoggedAsSentOnlyWhenItWasWritten)
{
    engine().CloseLink();
    logLines.clear();
    EXPECT_FALSE(engine().sendRead(0x04, 0x4300, 7));
    EXPECT_EQ(logLines, QStringList{QStringLiteral("发送数据失败:41 04 43 00 00 07 AA 8C （port not open）")});
    EXPECT_EQ(st().TxFrameCount, 0);
    EXPECT_TRUE(frames().isEmpty());
}

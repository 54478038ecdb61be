// Framing by silence and reply validation, fed with hand-made byte streams
// (the port stays closed; chunks arrive as the serial kit hands them over).

#include "support/KestraFixture.h"
#include "support/ModbusBytes.h"

using namespace modbus_bytes;

namespace {

class ReceiveTest : public KestraFixture {
protected:
    // A reply completes on the tenth quiet tick.
    void arrive(const QByteArray &chunk)
    {
        receive(chunk);
        tick(10);
    }
    // Expects a read of this block, as the dispatcher would have sent it.
    void expectRead(int function, int start, int count) { dlg->engine().sendRead(function, start, count); }
    QString exceptionBox() const { return dlg->ctl(IDC_EXCEPTION_TEXT).text(); }
};

} // namespace

TEST_F(ReceiveTest, FewerThanFourBytesAreDiscardedAfterTenQuietTicks)
{
    receive(bytes({0x41, 0x03, 0x02}));
    tick(10);
    EXPECT_EQ(st().RxFrameCount, 0);
    EXPECT_EQ(st().RxCount, 0);

    receive(bytes({0x41, 0x03, 0x02, 0x00}));
    tick(9);
    EXPECT_EQ(st().RxFrameCount, 0) << "the line has not been quiet long enough";
    tick(1);
    EXPECT_EQ(st().RxFrameCount, 1);
    EXPECT_EQ(st().RxByteCount, 4);
    EXPECT_TRUE(logged(QStringLiteral("接收数据1:41 03 02 00 ")));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证错误")));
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
        {0x90, 4, "04-写寄存器错误"}, {0x83, 4, "04-读寄存器错误"},         {0x84, 4, "04-读寄存器错误"},
        {0x83, 1, "01-不支持的功能码"}, {0x83, 2, "02-寄存器地址+寄存器数量错误"}, {0x84, 3, "03-寄存器数量错误"},
        {0x83, 7, ""},
    };
    int count = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        st().busyLink = 1;
        st().waitReply = 0;
        arrive(withCrc(bytes({65, c.function, c.code})));
        EXPECT_EQ(exceptionBox(), QString::fromUtf8(c.text));
        EXPECT_EQ(st().ExceptionCount, ++count);
        EXPECT_EQ(dlg->ctl(IDC_EXCEPTION_COUNT).text(), QString::number(count));
        EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x80-接收数据验证正确"));
        EXPECT_EQ(st().waitReply, 10) << "an exception does not count as an answer";
    }
}

TEST_F(ReceiveTest, AnExceptionWithABadCrcIsCountedAsACrcError)
{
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

TEST_F(ReceiveTest, AReplyOfTheWrongKindForThePendingBlockStoresNothing)
{
    expectRead(0x04, 0x4000, 44);
    st().reqBlock4000Read = 1;
    arrive(readReply(65, 0x03, counting(44)));

    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证正确")));
    EXPECT_EQ(st().reqBlock4000Read, 1);
    EXPECT_EQ(st().Block4000.dev(0x4000), 0);
    EXPECT_EQ(st().gotBlock4000, 0);
}

TEST_F(ReceiveTest, AWriteReplyIsAcceptedWhateverItEchoes)
{
    arrive(withCrc(bytes({65, 0x10, 0x12, 0x34, 0x00, 0x63})));
    EXPECT_EQ(st().gotWriteAck, 1);
    EXPECT_EQ(logLines.last(), QStringLiteral("返回命令0x10-接收数据验证正确"));
}

TEST_F(ReceiveTest, BytesBehindAReadRepliesCrcAreIgnored)
{
    expectRead(0x04, 0x4300, 7);
    arrive(readReply(65, 0x04, counting(7)) + bytes({0xDE, 0xAD}));
    EXPECT_EQ(st().reqBlock4300Read, 0);
    EXPECT_EQ(st().Block4300.dev(0x4306), 7);
}

// The CRC of a read reply sits where its byte count says. A frame that ends
// before that is rejected, even when an earlier, longer frame left exactly
// the missing bytes behind in the receive buffers.
TEST_F(ReceiveTest, AFrameShorterThanItsByteCountIsRejected)
{
    expectRead(0x04, 0x4300, 7);
    const QByteArray reply = readReply(65, 0x04, counting(7));
    arrive(reply);
    st().reqBlock4300Read = 1;
    st().Block4300.DeviceImage.fill(0);

    arrive(reply.left(10));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证错误")));
    EXPECT_EQ(st().reqBlock4300Read, 1);
    EXPECT_EQ(st().Block4300.dev(0x4300), 0);
}

// A reply with a good CRC but fewer registers than the block is stored with
// would leave an earlier frame's bytes in the image: it is rejected.
TEST_F(ReceiveTest, AReplyWithTooFewRegistersIsRejected)
{
    expectRead(0x04, 0x4000, 44);
    arrive(readReply(65, 0x04, counting(44, 100)));
    st().reqBlock4000Read = 1;
    st().busyLink = 1;
    st().Block4000.DeviceImage.fill(0);
    tick(20);

    arrive(readReply(65, 0x04, {7, 8}));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据长度错误")));
    EXPECT_EQ(st().reqBlock4000Read, 1);
    EXPECT_EQ(st().Block4000.dev(0x4000), 0);
    EXPECT_EQ(st().Block4000.dev(0x4002), 0);
    EXPECT_EQ(st().waitReply, 30) << "a rejected reply is no answer";
}

// The auto-address probe asks for one register of Block3100; its reply is
// stored as far as it goes.
TEST_F(ReceiveTest, AProbeReplyStoresTheOneRegisterItCarries)
{
    st().Block3100.DeviceImage = {0, 0x5555, 0x6666};
    expectRead(0x03, 0x3100, 1);
    st().reqBlock3100Read = 1;
    arrive(readReply(65, 0x03, {0x0041}));

    EXPECT_EQ(st().reqBlock3100Read, 0);
    EXPECT_EQ(st().Block3100.dev(0x3100), 0x0041);
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x0041);
    EXPECT_EQ(st().Block3100.dev(0x3101), 0x5555);
}

// Bytes beyond the 1024 of RxBuffer before the line falls quiet are dropped;
// the frame fails its check and the next one is taken as usual.
TEST_F(ReceiveTest, BytesBeyondTheBufferAreDropped)
{
    // A read reply header announcing 255 data bytes, then zeros.
    const QByteArray noise = bytes({65, 0x04, 0xFF}) + QByteArray(297, 0);
    for (int i = 0; i < 4; ++i) {
        receive(noise);
        tick(2);
    }
    EXPECT_EQ(st().RxCount, 1024);
    tick(10);
    EXPECT_EQ(st().RxFrameCount, 1);
    EXPECT_EQ(st().RxFrameLength, 1024);
    EXPECT_EQ(st().CrcErrorCount, 1);

    expectRead(0x04, 0x4300, 7);
    arrive(readReply(65, 0x04, counting(7)));
    EXPECT_EQ(st().RxFrameCount, 2);
    EXPECT_EQ(st().Block4300.dev(0x4300), 1);
}

// A reply processed in a tick resets waitReply before that tick's time-out
// test.
TEST_F(ReceiveTest, AReplyInTheLastTickBeforeTheTimeOutPreventsIt)
{
    expectRead(0x04, 0x4300, 7);
    st().busyLink = 1;
    st().waitReply = st().ReplyTimeoutTicks - 9;
    arrive(readReply(65, 0x04, counting(7)));

    EXPECT_EQ(st().busyLink, 1);
    EXPECT_EQ(st().waitReply, 1);
    EXPECT_TRUE(ui.boxes.empty());
}

// Every frame measured against the request in flight: what answers it, and
// every way a frame can fail to.

#include "link/ReplyJudgement.h"
#include "support/ModbusBytes.h"

#include <gtest/gtest.h>

using namespace modbus_bytes;
using modbus::Request;
using modbus::Verdict;

namespace {

// Sent as 16-bit registers, high byte first, these become 00 41 00 01 00 00, the data bytes that
// the layout test at the end looks for.
const std::int32_t kValues[3] = {0x0041, 0x0001, 0x0000};

struct Case {
    const char *name;
    Request request;
    QByteArray frame;
    Verdict verdict;
};

} // namespace

TEST(ReplyJudgement, EachFrameIsMatchedToTheRequestInFlight)
{
    // 56 registers make a reply of 3 + 112 + 2 = 117 bytes, 44 make 93. The length cases below
    // play such sizes against each other.
    const Request read3000 = Request::read(65, 0x03, 0x3000, 56);
    const Request read4000 = Request::read(65, 0x04, 0x4000, 44);
    const Request write3100 = Request::write(65, 0x3100, kValues, 3);
    // An acknowledgement repeats the write's start and count and carries no values, so these two
    // fields are what tie it to write3100. The near misses below change one of them at a time.
    const QByteArray ack3100 = withCrc(bytes({65, 0x10, 0x31, 0x00, 0x00, 0x03}));

    // Apart from the damaged and cut rows, the frames carry a good CRC, so the verdict must come
    // from comparing them with the request. The frame cut to 60 bytes has a byte count of 112,
    // which puts its CRC at offset 115, past the end: that counts as a CRC error, not a length
    // error.
    const Case cases[] = {
        {"the registers asked for", read3000, readReply(65, 0x03, counting(56)), Verdict::ReadReply},
        {"bytes behind the CRC are ignored", read4000, readReply(65, 0x04, counting(44)) + bytes({0xDE, 0xAD}),
         Verdict::ReadReply},
        {"another address", read3000, readReply(66, 0x03, counting(56)), Verdict::WrongAddress},
        {"another function", read4000, readReply(65, 0x03, counting(44)), Verdict::Mismatch},
        {"fewer registers than asked", read4000, readReply(65, 0x04, counting(22)), Verdict::LengthError},
        {"more registers than asked", read4000, readReply(65, 0x04, counting(56)), Verdict::LengthError},
        {"a late reply of another block", Request::read(65, 0x03, 0x3200, 4), readReply(65, 0x03, counting(56)),
         Verdict::LengthError},
        {"shorter than its byte count", read3000, readReply(65, 0x03, counting(56)).left(60), Verdict::CrcError},
        {"a damaged byte", read3000,
         [] {
             // Offset 10 is the low byte of the fourth register (3 header bytes, then 9 and 10).
             // Header and length stay right, so only the CRC can give the damage away.
             QByteArray f = readReply(65, 0x03, counting(56));
             f[10] = char(f[10] ^ 0x01);
             return f;
         }(),
         Verdict::CrcError},
        {"the acknowledgement", write3100, ack3100, Verdict::WriteAck},
        {"an acknowledgement of another start", write3100, withCrc(bytes({65, 0x10, 0x30, 0x00, 0x00, 0x03})),
         Verdict::Mismatch},
        {"an acknowledgement of another count", write3100, withCrc(bytes({65, 0x10, 0x31, 0x00, 0x00, 0x04})),
         Verdict::Mismatch},
        {"an acknowledgement while a read is awaited", read3000, ack3100, Verdict::Mismatch},
        {"registers while a write is awaited", write3100, readReply(65, 0x03, counting(3)), Verdict::Mismatch},
        {"an exception to the read", read3000, withCrc(bytes({65, 0x83, 0x02})), Verdict::ExceptionReply},
        {"an exception to the write", write3100, withCrc(bytes({65, 0x90, 0x04})), Verdict::ExceptionReply},
        {"an exception to another function", read3000, withCrc(bytes({65, 0x84, 0x02})), Verdict::Mismatch},
        {"a damaged exception", read3000, bytes({65, 0x83, 0x02, 0x00, 0x00}), Verdict::CrcError},
        {"a function never used", read3000, withCrc(bytes({65, 0x06, 0x30, 0x00, 0x00, 0x01})),
         Verdict::UnknownFunction},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(modbus::judgeReply(&c.request, c.frame).verdict, c.verdict);
    }
}

TEST(ReplyJudgement, AFrameWithNothingAwaitedAnswersNothing)
{
    // The frame itself is well formed; the null request alone decides the verdict.
    const modbus::Judgement j = modbus::judgeReply(nullptr, readReply(65, 0x03, counting(3)));
    EXPECT_EQ(j.verdict, Verdict::NoRequest);
    EXPECT_FALSE(j.answersRequest());
}

TEST(ReplyJudgement, AnExceptionReplyCarriesItsCode)
{
    const Request write = Request::write(65, 0x3100, kValues, 3);
    const modbus::Judgement j = modbus::judgeReply(&write, withCrc(bytes({65, 0x90, 0x04})));
    // The function is kept as received, with the exception bit set: 0x10 | 0x80 = 0x90. An
    // exception still counts as the answer to its request.
    EXPECT_EQ(j.function, 0x90);
    EXPECT_EQ(j.exceptionCode, 4);
    EXPECT_TRUE(j.answersRequest());
}

TEST(ModbusRequest, RequestsHaveTheirLayoutAndTheGoldenCrc)
{
    EXPECT_EQ(Request::read(65, 0x03, 0x3000, 56).frame, bytes({0x41, 0x03, 0x30, 0x00, 0x00, 0x38, 0x45, 0xD8}));
    const Request write = Request::write(65, 0x3100, kValues, 3);
    EXPECT_EQ(write.frame.left(13),
              bytes({0x41, 0x10, 0x31, 0x00, 0x00, 0x03, 0x06, 0x00, 0x41, 0x00, 0x01, 0x00, 0x00}));
    EXPECT_EQ(write.frame.size(), 15);
    // The second argument is the offset of the CRC: 7 header bytes and 6 data bytes put it at 13,
    // and its two bytes bring the frame to 15.
    EXPECT_TRUE(modbus::crcMatches(write.frame, 13));
    // A write is answered in 8 bytes however many registers it carried, while a read's answer
    // grows with its count: 3 + 2 * 44 + 2 = 93.
    EXPECT_EQ(write.replyLength(), 8);
    EXPECT_EQ(Request::read(65, 0x04, 0x4000, 44).replyLength(), 93);
}

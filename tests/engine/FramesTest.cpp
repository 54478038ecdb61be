// Request frames: the CRC, the layout of every request the program sends,
// and what SendRequest counts and logs.

#include "link/Crc16.h"
#include "support/SessionFixture.h"

namespace {

// Taking ints lets a frame be spelled with values above 0x7F, such as 0xD8, without a narrowing
// error; the cast keeps the low eight bits.
QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Recomputes the CRC over everything but the last two bytes and compares it low byte first: a
// frame ending in 45 D8 must give 0xD845. The frame needs at least two bytes, since a shorter one
// would turn the length negative before its cast to size_t.
bool crcClosesFrame(const QByteArray &frame)
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(frame.constData());
    const std::uint16_t crc = Crc16(data, std::size_t(frame.size() - 2));
    return data[frame.size() - 2] == (crc & 0xFF) && data[frame.size() - 1] == (crc >> 8);
}

// The casts keep a byte of 0x80 or more from being sign-extended where char is signed, which would
// spoil the combined value.
int word(const QByteArray &frame, int at) { return (std::uint8_t(frame[at]) << 8) | std::uint8_t(frame[at + 1]); }

class FramesTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(engine().OpenLink());
        curtain().faults().silent = true;
    }
    // The request in flight is forgotten and the line falls silent, so that
    // the next may go out at once.
    void forgetRequest()
    {
        engine().master().reset();
        line->ticks(20); // longer than the longest write takes at 9600 baud
    }
    const modbus::Request &inFlight() { return *engine().master().inFlight(); }
};

} // namespace

TEST(Crc16, CheckValueOfTheStandardText)
{
    // The length of 9 leaves out the terminating null, which would change the CRC.
    const char *text = "123456789";
    EXPECT_EQ(Crc16(reinterpret_cast<const std::uint8_t *>(text), 9), 0x4B37);
}

TEST_F(FramesTest, Block3000ReadAtAddress65IsTheGoldenFrame)
{
    // Goes through the request flag and the tick, not sendRead(), so the dispatcher is covered
    // too. In the expected frame 0x41 is address 65 and 0x38 is 56 registers.
    st().reqBlock3000Read = 1;
    ASSERT_TRUE(tickUntil([&] { return !frames().isEmpty(); }, 40));

    EXPECT_EQ(frames().first(), bytesOf({0x41, 0x03, 0x30, 0x00, 0x00, 0x38, 0x45, 0xD8}));
    const qsizetype label = logLines.indexOf(QStringLiteral("读30XX地址寄存器"));
    // A missing label gives -1, and label + 1 would then quietly check the first log line.
    ASSERT_GE(label, 0);
    EXPECT_EQ(logLines.value(label + 1), QStringLiteral("发送数据1:41 03 30 00 00 38 45 D8 "));
    EXPECT_EQ(inFlight().start, 0x3000);
    EXPECT_EQ(inFlight().frame.size(), 8);
}

// Every read the program sends: address, function, start and count high byte
// first, CRC low byte first.
TEST_F(FramesTest, ReadRequestsHaveTheirLayout)
{
    struct Case {
        int function, start, count;
    } cases[] = {
        {0x03, 0x3000, 56}, {0x03, 0x3200, 4},  {0x03, 0x3100, 3}, {0x04, 0x4100, 22},
        {0x04, 0x4000, 44}, {0x04, 0x4200, 14}, {0x04, 0x4300, 7}, {0x03, 0x3100, 1},
    };
    lineChoice().chooseAddressIndex(11);
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.start, 16).toStdString());
        line->clearWrittenFrames();
        forgetRequest();
        engine().sendRead(c.function, c.start, c.count);
        ASSERT_EQ(frames().size(), 1);
        const QByteArray &f = frames().first();
        ASSERT_EQ(f.size(), 8);
        EXPECT_EQ(f[0], 12);
        EXPECT_EQ(f[1], c.function);
        EXPECT_EQ(word(f, 2), c.start);
        EXPECT_EQ(word(f, 4), c.count);
        EXPECT_TRUE(crcClosesFrame(f));
        EXPECT_EQ(inFlight().start, c.start);
    }
}

// Every write the program sends: 9 + 2N bytes, the low 16 bits of each
// value high byte first.
TEST_F(FramesTest, WriteRequestsHaveTheirLayout)
{
    struct Case {
        int start, count, length;
    } cases[] = {
        {0x3000, 4, 17},   {0x3006, 8, 25}, {0x300E, 12, 33}, {0x301A, 30, 69},
        {0x3000, 56, 121}, {0x3100, 3, 15}, {0x3200, 4, 17},
    };
    std::array<std::int32_t, 56> values{};
    for (int i = 0; i < 56; ++i)
        values[i] = 0x10000 + 0x0101 * i; // bit 16 must not reach the line
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::number(c.start, 16).toStdString());
        line->clearWrittenFrames();
        forgetRequest();
        engine().sendWrite(c.start, values.data(), c.count);
        ASSERT_EQ(frames().size(), 1);
        const QByteArray &f = frames().first();
        ASSERT_EQ(f.size(), c.length);
        EXPECT_EQ(f[0], 65);
        EXPECT_EQ(f[1], 0x10);
        EXPECT_EQ(word(f, 2), c.start);
        EXPECT_EQ(word(f, 4), c.count);
        EXPECT_EQ(std::uint8_t(f[6]), 2 * c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(word(f, 7 + 2 * i), 0x0101 * i) << "register " << i;
        EXPECT_TRUE(crcClosesFrame(f));
    }
}

TEST_F(FramesTest, SendRequestCountsFramesAndBytes)
{
    engine().sendRead(0x04, 0x4300, 7);
    forgetRequest();
    const std::int32_t four[4] = {1, 2, 3, 4};
    engine().sendWrite(0x3000, four, 4);

    EXPECT_EQ(st().TxFrameCount, 2);
    EXPECT_EQ(st().TxByteCount, 8 + 17);
    EXPECT_TRUE(logLines.last().startsWith(QStringLiteral("发送数据2:41 10 30 00 00 04 08 00 01 ")));
}

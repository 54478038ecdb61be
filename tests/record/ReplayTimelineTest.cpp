#include "record/ReplayTimeline.h"
#include "link/MbapFrame.h"
#include "link/ModbusRequest.h"
#include "support/RecordingBytes.h"

#include <gtest/gtest.h>

using namespace record;

// A session recorded through a Modbus TCP gateway holds MBAP frames; a
// replay line speaks RTU. The timeline keeps each exchange as the RTU frames
// that carry the same, so the recording replays as any other.
TEST(ReplayTimelineTest, AGatewaysFramesReplayAsTheRtuFramesThatCarryTheSame)
{
    const QByteArray rtuRequest = modbus::Request::read(65, 0x04, 0x4000, 2).frame;
    // Two registers of Block4000 from address 65, as the gateway sends them.
    const QByteArray mbapReply = QByteArray::fromHex("0007000000074104040001 01e0");
    const QByteArray rtuReply = modbus::rtuFromMbap(mbapReply);
    ASSERT_EQ(rtuReply.left(7), QByteArray::fromHex("41040400 0101e0"));
    const std::vector<Record> records{
        {10, Direction::Sent, modbus::mbapFromRtu(rtuRequest, 7)},
        {25, Direction::Received, mbapReply.left(5)},
        {26, Direction::Received, mbapReply.mid(5)},
    };
    RecordingHeader header;
    header.portName = QStringLiteral("modbus-tcp://10.0.0.7:502");

    const ReplayTimeline gateway(readRecording(header, records));
    ASSERT_EQ(gateway.exchangeCount(), 1);
    EXPECT_EQ(gateway.exchange(0).address, 65);
    EXPECT_TRUE(gateway.exchange(0).isRead);
    EXPECT_EQ(gateway.exchange(0).key, ReadKey(0x04, 0x4000, 2));
    EXPECT_EQ(gateway.exchange(0).reply, rtuReply);
    EXPECT_TRUE(gateway.exchange(0).wholeReply);
    EXPECT_EQ(gateway.nextRead({0x04, 0x4000, 2}, -1), 0);

    // Read as RTU, the same records answer no read at all.
    header.portName = QStringLiteral("/dev/ttyUSB0");
    EXPECT_FALSE(ReplayTimeline(readRecording(header, records)).holds({0x04, 0x4000, 2}));
}

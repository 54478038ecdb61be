#include "record/ReplayTimeline.h"
#include "link/MbapFrame.h"
#include "link/ModbusRequest.h"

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

    const ReplayTimeline gateway(records, true);
    ASSERT_EQ(gateway.exchanges().size(), 1u);
    EXPECT_EQ(gateway.exchanges()[0].request, rtuRequest);
    EXPECT_EQ(gateway.exchanges()[0].reply(), rtuReply);
    ASSERT_TRUE(gateway.readsOf({0x04, 0x4000, 2}));

    // Read as RTU, the same records answer no read at all.
    EXPECT_FALSE(ReplayTimeline(records).readsOf({0x04, 0x4000, 2}));
}

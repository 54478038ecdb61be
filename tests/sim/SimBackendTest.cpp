/*
 * Checks a simulated serial port with the curtain behind it: a request is written, ticks move the
 * line on, and the reply bytes gather in chunks. The tests tick a few times to stop in the middle
 * of a reply and 20 or 30 times to let one run out. Between those points they change the port's
 * settings, unplug, purge or close it, and check what still arrives.
 */
#include "LineFixture.h"
#include "SimFrames.h"

#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

using serial::SerialBackend;
using simtest::readRequest;

namespace {

class SimLine : public simtest::LineFixture {};

// 117 bytes at 19200 baud take about 61 ms: the reply comes over several
// ticks, one chunk per tick, each no larger than a tick's worth of bytes.
TEST_F(SimLine, ReplyIsPacedAtTheBaudRate)
{
    const QByteArray request = readRequest(65, 0x03, 0x3000, 56);
    line.write(request);
    line.tick();
    EXPECT_TRUE(chunks.isEmpty()) << "request and response delay outlast the first tick";
    // Twenty ticks of 8 ms make 160 ms, well beyond the 61 ms of the reply.
    line.ticks(20);

    const QByteArray reply = chunks.join();
    ASSERT_EQ(reply.size(), 117);
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    // At 16 bytes or fewer a chunk, 117 bytes need at least 8 chunks (7 * 16 = 112), so a floor of
    // 6 leaves some slack.
    EXPECT_GE(chunks.size(), 6);
    for (const QByteArray &chunk : chunks)
        EXPECT_LE(chunk.size(), 16); // 8 ms at 19200 baud is about 15 characters
    EXPECT_EQ(line.writtenFrames(), QList<QByteArray>{request});
}

struct MismatchCase {
    const char *name;
    int baudRate;
    char parity;
};

class SimLineMismatch : public simtest::LineFixture, public testing::WithParamInterface<MismatchCase> {};

TEST_P(SimLineMismatch, RequestAtOtherSettingsIsNoise)
{
    line.open(QStringLiteral("ttySIM0"), GetParam().baudRate, GetParam().parity);
    const QByteArray request = simtest::writeRequest(65, 0x3003, {0x0303});
    EXPECT_TRUE(exchange(request).isEmpty());
    EXPECT_EQ(curtain().reg(0x3003), 0x0201) << "the curtain did not hear the write";
    EXPECT_EQ(line.writtenFrames().last(), request);
}

// Each row departs from 19200 'n' in one setting only, so a failure points at either the rate or
// the parity.
const MismatchCase kMismatches[] = {
    {"baud_9600", 9600, 'n'},
    {"baud_38400", 38400, 'n'},
    {"parity_even", 19200, 'e'},
    {"parity_mark", 19200, 'm'},
};

INSTANTIATE_TEST_SUITE_P(Table, SimLineMismatch, testing::ValuesIn(kMismatches),
                         [](const testing::TestParamInfo<MismatchCase> &info) { return info.param.name; });

TEST(SimBackendPort, OpenFailsForOtherNamesAndBusyPorts)
{
    sim::SimBackend line;
    line.setPortName(QStringLiteral("ttyUSB3"));
    EXPECT_EQ(line.open(QStringLiteral("ttyUSB0"), 19200, 'n'), SerialBackend::OpenResult::NotFound);
    EXPECT_FALSE(line.isOpen());
    EXPECT_FALSE(line.write(readRequest(65, 0x03, 0x3100, 1)));
    // The name matches from here on, so the busy flag alone decides between AccessDenied and Ok.
    line.setBusy(true);
    EXPECT_EQ(line.open(QStringLiteral("ttyUSB3"), 19200, 'n'), SerialBackend::OpenResult::AccessDenied);
    line.setBusy(false);
    EXPECT_EQ(line.open(QStringLiteral("ttyUSB3"), 19200, 'n'), SerialBackend::OpenResult::Ok);
}

TEST_F(SimLine, UnplugFailsTheOpenPortThenNotFound)
{
    int fatals = 0;
    line.onFatal = [&fatals](SerialBackend::Fatal f) {
        EXPECT_EQ(f, SerialBackend::Fatal::ResourceLost);
        ++fatals;
    };
    line.write(readRequest(65, 0x03, 0x3000, 56));
    line.ticks(3);
    line.unplug();
    EXPECT_EQ(fatals, 1);
    EXPECT_FALSE(line.write(readRequest(65, 0x03, 0x3000, 56)));
    // Drops what came in before the unplug, so the check below sees only bytes delivered after it.
    chunks.clear();
    line.ticks(30);
    EXPECT_TRUE(chunks.isEmpty());

    line.close();
    EXPECT_EQ(line.open(QStringLiteral("ttySIM0"), 19200, 'n'), SerialBackend::OpenResult::NotFound);
    line.plugIn();
    EXPECT_EQ(line.open(QStringLiteral("ttySIM0"), 19200, 'n'), SerialBackend::OpenResult::Ok);
    EXPECT_EQ(exchange(readRequest(65, 0x03, 0x3100, 1)).size(), 7);
}

// A purge cannot stop what the curtain is still sending: the rest of a reply
// comes in after it, as on a real line.
TEST_F(SimLine, PurgeLeavesBytesStillOnTheirWay)
{
    line.write(readRequest(65, 0x03, 0x3000, 56));
    line.ticks(3);
    const qsizetype received = chunks.join().size();
    ASSERT_GT(received, 0);
    // Both asserts pin the purge to the middle of a reply; with nothing received or nothing
    // pending the test would prove nothing.
    ASSERT_GT(line.pendingReplyBytes(), 0);
    line.purge();
    line.ticks(30);
    // The chunks are not cleared, so the total is the whole reply: 3 header bytes, 112 of data and
    // 2 of CRC.
    EXPECT_EQ(chunks.join().size(), 5 + 2 * 56);
}

TEST_F(SimLine, ClosedPortHearsNothing)
{
    line.write(readRequest(65, 0x03, 0x3000, 56));
    line.close();
    line.ticks(30);
    EXPECT_TRUE(chunks.isEmpty());
}

} // namespace

/*
 * Checks each fault that can be switched on in the curtain: lost, damaged, misaddressed or refused
 * replies, wrongly read or stored registers, and late or split delivery. Most tests hand a frame
 * straight to receive() and look at the reply and then at the register, because a fault may spoil
 * the one and leave the other intact. The timing tests at the end use the line fixture, since
 * delays and chunks show only as simulated time passes.
 */
#include "LineFixture.h"
#include "SimFrames.h"

#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

using simtest::readRequest;
using simtest::replyRegisters;
using simtest::writeRequest;

namespace {

// A one-register read, which changes no register; its clean reply is 7 bytes: three of header, two
// of data, two of CRC.
const QByteArray kProbe = readRequest(65, 0x03, 0x3100, 1);

// Which of n probes got a reply at all.
QList<bool> answered(sim::Curtain &curtain, int n)
{
    QList<bool> result;
    // Each probe also moves the fault counters and the random sequence on, so the results depend
    // on how many requests came before.
    for (int k = 0; k < n; ++k)
        result.append(curtain.receive(kProbe).has_value());
    return result;
}

TEST(Faults, DropEveryNthReplyButStillExecute)
{
    sim::Curtain curtain;
    curtain.faults().drop.everyNth = 3;
    EXPECT_EQ(answered(curtain, 6), (QList<bool>{true, true, false, true, true, false}));
    curtain.resetFaultCounters();
    curtain.receive(kProbe);
    curtain.receive(kProbe);
    // Third request since the reset, so its reply is the one dropped; the register below shows
    // that the write was still done.
    EXPECT_FALSE(curtain.receive(writeRequest(65, 0x3003, {0x0303})));
    EXPECT_EQ(curtain.reg(0x3003), 0x0303);
}

TEST(Faults, DropProbabilityFollowsTheSeed)
{
    sim::Curtain first, second, third;
    for (sim::Curtain *c : {&first, &second, &third}) {
        c->faults().drop.probability = 0.5;
        c->faults().seed = 42;
    }
    // Must differ before the first probe, as the seed decides the whole pattern.
    third.faults().seed = 43;
    const QList<bool> pattern = answered(first, 40);
    EXPECT_EQ(answered(second, 40), pattern);
    EXPECT_NE(answered(third, 40), pattern);
    // About 20 of 40 are expected each way; the bounds rule out a pattern that is nearly constant,
    // for which equal runs would prove little.
    EXPECT_GT(pattern.count(true), 5);
    EXPECT_GT(pattern.count(false), 5);
}

TEST(Faults, CorruptedCrcOnEverySecondReply)
{
    sim::Curtain curtain;
    curtain.faults().corruptCrc.everyNth = 2;
    const QByteArray good = curtain.receive(kProbe)->bytes;
    const QByteArray bad = curtain.receive(kProbe)->bytes;
    EXPECT_TRUE(sim::ModbusSlave::crcValid(good));
    EXPECT_FALSE(sim::ModbusSlave::crcValid(bad));
    // The first five bytes are header and data, so the damage is confined to the two CRC bytes.
    EXPECT_EQ(bad.left(5), good.left(5));
}

TEST(Faults, AnswerFromAnotherAddress)
{
    sim::Curtain curtain;
    curtain.faults().wrongAddress.everyNth = 1;
    QByteArray reply = curtain.receive(kProbe)->bytes;
    EXPECT_EQ(reply.at(0), 66);
    // The CRC is computed over the changed address, so a master can notice this fault only by
    // comparing addresses.
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    curtain.faults().wrongAddressValue = 7;
    EXPECT_EQ(curtain.receive(kProbe)->bytes.at(0), 7);
}

TEST(Faults, ExceptionInsteadOfExecution)
{
    sim::Curtain curtain;
    curtain.faults().exception.everyNth = 1;
    curtain.faults().exceptionCode = 6;
    const QByteArray reply = curtain.receive(writeRequest(65, 0x3003, {0x0303}))->bytes;
    // 0x41 is address 65, 0x90 is the write function 0x10 with the exception bit 0x80, and 06 is
    // the configured code.
    EXPECT_EQ(reply, sim::ModbusSlave::withCrc(QByteArray::fromHex("419006")));
    EXPECT_EQ(curtain.reg(0x3003), 0x0201);
}

TEST(Faults, SilentCurtainNeitherAnswersNorExecutes)
{
    sim::Curtain curtain;
    curtain.faults().silent = true;
    // Unlike a dropped reply, silence also keeps the write from being carried out.
    EXPECT_FALSE(curtain.receive(writeRequest(65, 0x3003, {0x0303})));
    EXPECT_EQ(curtain.reg(0x3003), 0x0201);
}

TEST(Faults, ReadBackShowsAFlippedBit)
{
    sim::Curtain curtain;
    curtain.faults().flipRegister = 0x3003;
    // The mask is XORed into the value sent, 0x0201 ^ 0x0100 = 0x0301, while the stored register
    // keeps 0x0201.
    curtain.faults().flipMask = 0x0100;
    const QByteArray reply = curtain.receive(readRequest(65, 0x03, 0x3000, 56))->bytes;
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    EXPECT_EQ(replyRegisters(reply).at(3), 0x0301);
    EXPECT_EQ(curtain.reg(0x3003), 0x0201);
    // A read that does not include the register is untouched.
    EXPECT_EQ(replyRegisters(curtain.receive(readRequest(65, 0x03, 0x3000, 3))->bytes).at(0), 0x0001);
}

TEST(Faults, WritesRefusedOrStoredWrongly)
{
    sim::Curtain curtain;
    curtain.faults().refuseWrites = true;
    EXPECT_EQ(curtain.receive(writeRequest(65, 0x3003, {0x0303}))->bytes.at(2), 4);
    EXPECT_EQ(curtain.reg(0x3003), 0x0201);

    curtain.faults().refuseWrites = false;
    curtain.faults().alterRegister = 0x3003;
    curtain.faults().alterMask = 0x0001;
    // The acknowledgement looks normal, but the fourth word goes to 0x3003 as 0x0303 ^ 0x0001 =
    // 0x0302. Only reading back reveals it.
    const QByteArray ack = curtain.receive(writeRequest(65, 0x3000, {0x0001, 0x0103, 0x0002, 0x0303}))->bytes;
    EXPECT_EQ(ack.size(), 8);
    EXPECT_EQ(curtain.reg(0x3003), 0x0302);
}

TEST(Faults, ErrorCodeInTheWorkState)
{
    sim::Curtain curtain;
    curtain.setErrorCode(8);
    EXPECT_EQ(replyRegisters(curtain.receive(readRequest(65, 0x04, 0x4005, 1))->bytes).at(0), 0x0800);
}

class TimingFaults : public simtest::LineFixture {};

TEST_F(TimingFaults, DelayPostponesTheReply)
{
    // No tick passes between the two direct calls, so both replies are timed from the same moment
    // and differ by the delay alone.
    const auto plain = curtain().receive(kProbe);
    curtain().faults().extraDelayMs = 300;
    const auto delayed = curtain().receive(kProbe);
    EXPECT_EQ(delayed->doneUs.first() - plain->doneUs.first(), 300000);

    line.write(kProbe);
    line.ticks(35); // 280 ms
    EXPECT_TRUE(chunks.isEmpty());
    // Now at 40 ticks, 320 ms, which leaves room for the request, the 300 ms delay and the reply
    // itself.
    line.ticks(5);
    EXPECT_EQ(chunks.join().size(), 7);
}

TEST_F(TimingFaults, ChunksWithGaps)
{
    curtain().faults().chunkBytes = 10;
    // Must stay below the 80 ms of quiet at which collect() stops, or the reply would be cut off
    // at the first gap.
    curtain().faults().chunkGapMs = 20;
    const QByteArray reply = exchange(readRequest(65, 0x03, 0x3000, 56));
    ASSERT_EQ(reply.size(), 117);
    EXPECT_TRUE(sim::ModbusSlave::crcValid(reply));
    // 117 bytes in pieces of at most 10 need 12 chunks: eleven full ones and one of 7.
    EXPECT_GE(chunks.size(), 12);
    for (const QByteArray &chunk : chunks)
        EXPECT_LE(chunk.size(), 10);
}

} // namespace

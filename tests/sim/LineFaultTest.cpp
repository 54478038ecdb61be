// The line between master and curtain, in process: what the master's port
// receives, in which chunks and when, with each of the line's faults.
#include "LineFixture.h"
#include "SimFrames.h"

#include "link/MbapFrame.h"
#include "link/ReplyJudgement.h"
#include "link/Tick.h"
#include "sim/ModbusSlave.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

using serial::SerialBackend;
using simtest::readRequest;

namespace {

const QByteArray kProbe = readRequest(65, 0x03, 0x3100, 1);

// The curtain's clean reply to a request, from a curtain of its own.
QByteArray cleanReply(const QByteArray &request)
{
    sim::Curtain curtain;
    return curtain.receive(request)->bytes;
}

// Records the tick of every chunk as well.
class LineFaults : public simtest::LineFixture {
protected:
    void SetUp() override
    {
        LineFixture::SetUp();
        line.onChunk = [this](const QByteArray &chunk) {
            chunks.append(chunk);
            chunkTicks.append(static_cast<int>(line.lineTimeUs() / (1000 * kTickIntervalMs)));
        };
    }

    // The chunks received in the given number of ticks after the request.
    void send(const QByteArray &request, int ticks)
    {
        chunks.clear();
        chunkTicks.clear();
        line.write(request);
        line.ticks(ticks);
    }

    QList<int> chunkTicks;
};

struct TimingCase {
    const char *name;
    std::function<void(sim::FaultPlan &)> configure;
    // What the master receives, frame by frame.
    std::function<QList<QByteArray>(const QByteArray &request, const QByteArray &reply)> frames;
    bool oneChunk; // every frame in a single chunk; otherwise each frame starts a chunk of its own
    int firstTick; // the tick that brings the first chunk (8 ms a tick, the request ends at 4.2 ms)
};

class LineTiming : public LineFaults, public testing::WithParamInterface<TimingCase> {};

TEST_P(LineTiming, MasterReceives)
{
    const TimingCase &c = GetParam();
    c.configure(curtain().faults());
    send(kProbe, 60);

    const QList<QByteArray> frames = c.frames(kProbe, cleanReply(kProbe));
    EXPECT_EQ(chunks.join(), frames.join());
    ASSERT_FALSE(chunkTicks.isEmpty());
    EXPECT_EQ(chunkTicks.first(), c.firstTick);
    if (c.oneChunk) {
        EXPECT_EQ(chunks.size(), 1);
        return;
    }
    // Each frame begins a chunk: the bytes received before it add up to the
    // frames before it.
    qsizetype frameStart = 0;
    for (const QByteArray &frame : frames) {
        qsizetype received = 0;
        for (qsizetype k = 0; k < chunks.size() && received < frameStart; ++k)
            received += chunks[k].size();
        EXPECT_EQ(received, frameStart) << "a frame shares a chunk with the one before";
        frameStart += frame.size();
    }
}

using Frames = QList<QByteArray>;

const TimingCase kTimingCases[] = {
    {"clean", [](sim::FaultPlan &) {}, [](auto, auto reply) { return Frames{reply}; }, false, 2},
    {"echo", [](sim::FaultPlan &f) { f.echo = true; },
     [](auto request, auto reply) {
         return Frames{request, reply};
     },
     false, 1},
    // The timer starts with the reply's first byte (8.7 ms) and fires at 24.7 ms.
    {"latency_16", [](sim::FaultPlan &f) { f.adapterLatencyMs = 16; }, [](auto, auto reply) { return Frames{reply}; },
     true, 4},
    // The echo starts the timer: echo and reply come in one chunk.
    {"echo_and_latency_16",
     [](sim::FaultPlan &f) {
         f.echo = true;
         f.adapterLatencyMs = 16;
     },
     [](auto request, auto reply) {
         return Frames{request, reply};
     },
     true, 3},
    {"duplicate", [](sim::FaultPlan &f) { f.duplicateEvery = 1; },
     [](auto, auto reply) {
         return Frames{reply, reply};
     },
     false, 2},
    // 300 ms late: the first byte at 308.7 ms.
    {"late_300",
     [](sim::FaultPlan &f) {
         f.lateReplyEvery = 1;
         f.lateReplyMs = 300;
     },
     [](auto, auto reply) { return Frames{reply}; }, false, 39},
};

INSTANTIATE_TEST_SUITE_P(Table, LineTiming, testing::ValuesIn(kTimingCases),
                         [](const testing::TestParamInfo<TimingCase> &info) { return info.param.name; });

// A long reply comes in batches, one each time the latency timer fires, and
// a timer longer than the reply hands it over whole.
TEST_F(LineFaults, LatencyTimerBatchesALongReply)
{
    const QByteArray request = readRequest(65, 0x03, 0x3000, 56);
    curtain().faults().adapterLatencyMs = 16;
    send(request, 40);
    EXPECT_EQ(chunks.join(), cleanReply(request));
    EXPECT_EQ(chunks.size(), 4); // 61 ms of reply
    for (qsizetype k = 1; k < chunkTicks.size(); ++k)
        EXPECT_GE(chunkTicks[k] - chunkTicks[k - 1], 2) << "16 ms between two chunks";

    curtain().faults().adapterLatencyMs = 255;
    send(request, 60);
    EXPECT_EQ(chunks, QList<QByteArray>{cleanReply(request)});
}

// A late reply lands in the next request's reply window, ahead of that
// request's own reply.
TEST_F(LineFaults, LateReplyRunsIntoTheNextExchange)
{
    curtain().faults().lateReplyEvery = 2;
    curtain().faults().lateReplyMs = 150;
    const QByteArray second = readRequest(65, 0x03, 0x3100, 2);
    const QByteArray third = readRequest(65, 0x03, 0x3100, 3);
    EXPECT_EQ(exchange(kProbe), cleanReply(kProbe));
    send(second, 13); // the master gives up after 100 ms
    EXPECT_TRUE(chunks.isEmpty());
    send(third, 60);
    EXPECT_EQ(chunks.join(), cleanReply(second) + cleanReply(third));
}

TEST_F(LineFaults, NoiseBurstFollowsEveryNthReply)
{
    curtain().faults().noiseBurstEvery = 2;
    const QByteArray reply = cleanReply(kProbe);
    EXPECT_EQ(exchange(kProbe), reply);
    const QByteArray withNoise = exchange(kProbe);
    ASSERT_TRUE(withNoise.startsWith(reply));
    EXPECT_GE(withNoise.size() - reply.size(), 3);
    EXPECT_LE(withNoise.size() - reply.size(), 20);
    EXPECT_EQ(exchange(kProbe), reply);
}

// With every byte hit, the request reaches the curtain damaged and is not
// carried out; the echo shows one bit flipped in each byte.
TEST_F(LineFaults, BitErrorsDamageTheRequestAndItsEcho)
{
    curtain().faults().bitErrorRate = 1.0;
    curtain().faults().echo = true;
    const QByteArray request = simtest::writeRequest(65, 0x3003, {0x0303});
    const QByteArray heard = exchange(request);
    ASSERT_EQ(heard.size(), request.size()) << "the echo only: the curtain keeps quiet";
    for (qsizetype k = 0; k < request.size(); ++k)
        EXPECT_EQ(std::popcount(static_cast<quint8>(heard[k] ^ request[k])), 1) << "byte " << k;
    EXPECT_EQ(curtain().reg(0x3003), 0x0201);
}

// Now and then a request is lost (no reply) or a reply damaged (one bit
// off, a bad CRC); the same seed gives the same run, another seed another.
TEST(LineBitErrors, FollowTheSeed)
{
    const auto run = [](quint32 seed) {
        sim::SimBackend line;
        line.curtain().faults().bitErrorRate = 0.03;
        line.curtain().faults().seed = seed;
        QByteArray received;
        line.onChunk = [&received](const QByteArray &chunk) { received += chunk; };
        line.open(QStringLiteral("ttySIM0"), 19200, 'n');
        QList<QByteArray> replies;
        for (int k = 0; k < 60; ++k) {
            received.clear();
            line.write(kProbe);
            line.ticks(5);
            replies.append(received);
        }
        return replies;
    };
    const QList<QByteArray> replies = run(7);
    const QByteArray clean = cleanReply(kProbe);
    int lost = 0, damaged = 0;
    for (const QByteArray &reply : replies) {
        lost += reply.isEmpty();
        if (!reply.isEmpty() && reply != clean) {
            ++damaged;
            EXPECT_FALSE(sim::ModbusSlave::crcValid(reply));
        }
    }
    EXPECT_GT(lost, 0);
    EXPECT_GT(damaged, 0);
    EXPECT_GT(replies.count(clean), 30);
    EXPECT_EQ(run(7), replies);
    EXPECT_NE(run(8), replies);
}

struct ReopenCase {
    const char *name;
    int baudRate;
    char parity;
    bool intact;
};

class LineReopened : public LineFaults, public testing::WithParamInterface<ReopenCase> {};

// The port is opened anew while a reply is on its way: what had come in is
// lost with the port, the rest arrives, read with the new settings.
TEST_P(LineReopened, RestOfTheReplyIsReadWithTheNewSettings)
{
    const QByteArray request = readRequest(65, 0x03, 0x3000, 56);
    const QByteArray reply = cleanReply(request);
    send(request, 3);
    const qsizetype before = chunks.join().size();
    ASSERT_GT(before, 0);
    ASSERT_EQ(line.open(QStringLiteral("ttySIM0"), GetParam().baudRate, GetParam().parity),
              SerialBackend::OpenResult::Ok);
    chunks.clear();
    line.ticks(30);

    const QByteArray rest = chunks.join();
    ASSERT_EQ(rest.size(), reply.size() - before);
    if (GetParam().intact)
        EXPECT_EQ(rest, reply.mid(before));
    else
        EXPECT_EQ(rest, QByteArray(rest.size(), '\0')) << "framing errors, read as zero bytes";
}

const ReopenCase kReopenCases[] = {
    {"same_settings", 19200, 'n', true},
    {"parity_even", 19200, 'e', false},
    {"baud_9600", 9600, 'n', false},
};

INSTANTIATE_TEST_SUITE_P(Table, LineReopened, testing::ValuesIn(kReopenCases),
                         [](const testing::TestParamInfo<ReopenCase> &info) { return info.param.name; });

TEST_F(LineFaults, ReplugFailsThePortAndAnswersUnderTheNewName)
{
    int fatals = 0;
    line.onFatal = [&fatals](SerialBackend::Fatal) { ++fatals; };
    line.write(readRequest(65, 0x03, 0x3000, 56));
    line.ticks(3);
    line.replug(QStringLiteral("ttySIM1"));
    EXPECT_EQ(fatals, 1);
    EXPECT_FALSE(line.write(kProbe));
    EXPECT_EQ(line.open(QStringLiteral("ttySIM0"), 19200, 'n'), SerialBackend::OpenResult::NotFound);
    ASSERT_EQ(line.open(QStringLiteral("ttySIM1"), 19200, 'n'), SerialBackend::OpenResult::Ok);
    EXPECT_EQ(exchange(kProbe), cleanReply(kProbe)) << "nothing of the old reply is left";
}

struct GatewayCase {
    const char *name;
    std::function<void(sim::FaultPlan &)> configure;
    bool answered; // the curtain's reply, or the gateway's exception 0x0B
};

class GatewayLine : public LineFaults, public testing::WithParamInterface<GatewayCase> {
protected:
    void SetUp() override
    {
        LineFaults::SetUp();
        line.setPortName(QStringLiteral("modbus-tcp://127.0.0.1:502"));
        ASSERT_EQ(line.open(line.portName(), 19200, 'n'), SerialBackend::OpenResult::Ok);
    }
};

// The line's faults act on the gateway's serial side: what the master gets
// is the gateway's whole answer, and whatever came after the reply on the
// gateway's line is stale and never reaches the next request.
TEST_P(GatewayLine, AnswersOrTimesOut)
{
    GetParam().configure(curtain().faults());
    const QByteArray expected =
        GetParam().answered
            ? modbus::mbapFromRtu(cleanReply(kProbe), 1)
            : modbus::mbapFromRtu(sim::ModbusSlave::exceptionReply(kProbe, modbus::kGatewayTargetFailed), 1);
    send(modbus::mbapFromRtu(kProbe, 1), 40);
    EXPECT_EQ(chunks, QList<QByteArray>{expected});
    if (!GetParam().answered) {
        ASSERT_FALSE(chunkTicks.isEmpty());
        EXPECT_GE(chunkTicks.first(), sim::Gateway::kTargetTimeoutMs / kTickIntervalMs);
    }

    curtain().faults() = {};
    const QByteArray next = readRequest(65, 0x03, 0x3100, 2);
    send(modbus::mbapFromRtu(next, 2), 60);
    EXPECT_EQ(chunks, QList<QByteArray>{modbus::mbapFromRtu(cleanReply(next), 2)});
}

const GatewayCase kGatewayCases[] = {
    {"late_within_the_wait",
     [](sim::FaultPlan &f) {
         f.lateReplyEvery = 1;
         f.lateReplyMs = 100;
     },
     true},
    {"late_past_the_wait",
     [](sim::FaultPlan &f) {
         f.lateReplyEvery = 1;
         f.lateReplyMs = 300;
     },
     false},
    {"bit_errors", [](sim::FaultPlan &f) { f.bitErrorRate = 1.0; }, false},
    {"duplicate", [](sim::FaultPlan &f) { f.duplicateEvery = 1; }, true},
    {"noise", [](sim::FaultPlan &f) { f.noiseBurstEvery = 1; }, true},
    {"echo_and_latency",
     [](sim::FaultPlan &f) {
         f.echo = true;
         f.adapterLatencyMs = 16;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Table, GatewayLine, testing::ValuesIn(kGatewayCases),
                         [](const testing::TestParamInfo<GatewayCase> &info) { return info.param.name; });

} // namespace

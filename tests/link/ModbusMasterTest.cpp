// The line's owner on its own: one transaction in flight, framing by
// silence, replies matched to their request, the reply window, and a whole
// exchange with the simulated curtain.

#include "link/ModbusMaster.h"
#include "app/serial_fakes.h"
#include "link/CSerialPort.h"
#include "link/Tick.h"
#include "sim/SimBackend.h"
#include "support/ModbusBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

using namespace modbus_bytes;
using modbus::ModbusMaster;
using modbus::Request;
using modbus::Verdict;

namespace {

// Everything the master reports, as text, in order.
class Journal : public ModbusMaster::Listener {
public:
    void requestSent(const Request &r) override { events << QStringLiteral("sent %1").arg(r.start, 0, 16); }
    void requestNotSent(const Request &r, const QString &reason) override
    {
        events << QStringLiteral("not sent %1: %2").arg(r.start, 0, 16).arg(reason);
    }
    void frameReceived(const QByteArray &frame, const modbus::Judgement &j, const Request *) override
    {
        frames << frame;
        verdicts << j.verdict;
    }
    void replyMissing(const Request &r) override { events << QStringLiteral("missing %1").arg(r.start, 0, 16); }
    void echoReceived(const Request &r) override { events << QStringLiteral("echo %1").arg(r.start, 0, 16); }

    QStringList events;
    QList<QByteArray> frames;
    QList<Verdict> verdicts;
};

template <typename Backend>
class MasterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto owned = std::make_unique<Backend>();
        line = owned.get();
        if constexpr (std::is_same_v<Backend, NullBackend>)
            line->manualClockUs = 0;
        port = std::make_unique<CSerialPort>(std::move(owned));
        master = std::make_unique<ModbusMaster>(*port);
        master->setListener(&journal);
    }
    bool open(const QString &name = QStringLiteral("ttySIM0"), unsigned baud = 19200, char parity = 'n')
    {
        auto toMaster = [this](const std::uint8_t *bytes, const RxChunkInfo &info) {
            master->onRxChunk(bytes, int(info.byteCount));
        };
        if (!port->InitPort(toMaster, name, baud, parity))
            return false;
        port->StartMonitoring();
        return true;
    }
    void arrive(const QByteArray &bytes)
    {
        master->onRxChunk(reinterpret_cast<const std::uint8_t *>(bytes.constData()), int(bytes.size()));
    }
    // One tick of the master; on the null line the line's time moves with it.
    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<Backend, NullBackend>)
                line->manualClockUs = line->manualClockUs.value_or(0) + 1000LL * kTickIntervalMs;
            master->tick();
        }
    }

    Backend *line = nullptr;
    std::unique_ptr<CSerialPort> port;
    std::unique_ptr<ModbusMaster> master;
    Journal journal;
};

// What arrives on the null line is fed by hand.
using MasterTest = MasterFixture<NullBackend>;
using MasterOnSimulatedCurtain = MasterFixture<sim::SimBackend>;

const Request kRead4300 = Request::read(65, 0x04, 0x4300, 7);

} // namespace

// The reply is taken the moment its last byte arrives, however it was cut
// into chunks: no quiet ticks are waited for.
TEST_F(MasterTest, AReplyIsTakenTheMomentItIsComplete)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    const QByteArray reply = readReply(65, 0x04, counting(7));
    arrive(reply.left(5));
    tick(3);
    arrive(reply.mid(5, 6));
    tick(9);
    EXPECT_EQ(master->state(), ModbusMaster::State::ReceivingReply);
    EXPECT_TRUE(journal.frames.isEmpty());
    arrive(reply.mid(11));

    ASSERT_EQ(journal.frames, QList<QByteArray>{reply});
    EXPECT_EQ(journal.verdicts, QList<Verdict>{Verdict::ReadReply});
    EXPECT_TRUE(master->lineFree());
}

// Whatever does not arrive whole ends by silence: ten quiet ticks.
TEST_F(MasterTest, AReplyOneByteShortEndsByTheQuietRuleAndFailsItsCheck)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    const QByteArray reply = readReply(65, 0x04, counting(7));
    arrive(reply.left(reply.size() - 1));
    tick(9);
    EXPECT_TRUE(journal.frames.isEmpty()) << "the line has not been quiet long enough";
    tick(1);
    ASSERT_EQ(journal.frames.size(), 1);
    EXPECT_EQ(journal.verdicts.last(), Verdict::CrcError);
    EXPECT_EQ(master->state(), ModbusMaster::State::AwaitingReply);
}

// An exception reply is complete at five bytes; a frame that begins as
// another request's answer is heard out to its end and judged whole.
TEST_F(MasterTest, TheExpectedLengthFollowsTheFirstBytes)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    arrive(withCrc(bytes({65, 0x84, 0x02})));
    EXPECT_EQ(journal.verdicts, QList<Verdict>{Verdict::ExceptionReply});

    ASSERT_TRUE(master->send(kRead4300, 31));
    tick();                                                     // the line's silence after the exception reply
    const QByteArray other = readReply(65, 0x04, counting(14)); // Block4200's, 33 bytes
    arrive(other.left(19));
    EXPECT_EQ(journal.frames.size(), 1) << "not cut at the 19 bytes Block4300 would take";
    arrive(other.mid(19));
    tick(10);
    EXPECT_EQ(journal.frames.last(), other);
    EXPECT_EQ(journal.verdicts.last(), Verdict::LengthError);
}

// What comes ahead of the reply in the same burst, with no quiet ticks to
// part them: a whole frame is cut off at its own length and judged, the
// request's own echo is dropped, and bytes that are no frame go as garbage
// once the whole reply stands behind them. The reply is taken in every case,
// whether the bytes come at once or a few at a time.
TEST_F(MasterTest, WhatComesAheadOfTheReplyIsCutOffAndTheReplyStillTaken)
{
    QByteArray damagedEcho = kRead4300.frame;
    damagedEcho[3] = char(damagedEcho[3] ^ 0x01);
    const struct Case {
        const char *name;
        QByteArray ahead;
        QList<Verdict> verdicts; // of what is cut off ahead of the reply
        bool echo;
    } cases[] = {
        {"a late reply to another block", readReply(65, 0x04, counting(14)), {Verdict::LengthError}, false},
        {"a late acknowledgement", withCrc(bytes({65, 0x10, 0x30, 0x00, 0x00, 0x38})), {Verdict::Mismatch}, false},
        {"a reply from another address", readReply(66, 0x04, counting(7)), {Verdict::WrongAddress}, false},
        {"a late exception", withCrc(bytes({65, 0x83, 0x02})), {Verdict::Mismatch}, false},
        {"the request's echo", kRead4300.frame, {}, true},
        {"a damaged echo", damagedEcho, {Verdict::CrcError}, false},
        {"noise", bytes({0x00, 0xFF, 0x13}), {Verdict::WrongAddress}, false},
    };
    const QByteArray reply = readReply(65, 0x04, counting(7));
    ASSERT_TRUE(open());
    for (const Case &c : cases) {
        for (const int chunk : {1000, 3}) {
            SCOPED_TRACE(std::string(c.name) + (chunk == 3 ? ", three bytes at a time" : ", at once"));
            journal = {};
            tick(2);
            ASSERT_TRUE(master->send(kRead4300, 31));
            const QByteArray burst = c.ahead + reply;
            for (int at = 0; at < burst.size(); at += chunk)
                arrive(burst.mid(at, chunk));

            EXPECT_EQ(journal.verdicts, c.verdicts + QList<Verdict>{Verdict::ReadReply});
            EXPECT_EQ(journal.frames.value(journal.frames.size() - 1), reply);
            EXPECT_EQ(journal.events.contains(QStringLiteral("echo 4300")), c.echo);
            EXPECT_TRUE(master->lineFree());
        }
    }
}

TEST_F(MasterTest, FewerThanFourBytesAreNoise)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    arrive(bytes({0x41, 0x04, 0x0E}));
    tick(10);
    EXPECT_TRUE(journal.frames.isEmpty());
    EXPECT_EQ(master->rxCount(), 0);
    EXPECT_EQ(master->state(), ModbusMaster::State::AwaitingReply) << "the request still waits for its reply";
}

// A frame that does not answer the request is reported and dropped; the
// request keeps waiting and takes its own reply when it comes.
TEST_F(MasterTest, AFrameThatAnswersAnotherRequestLeavesTheTransactionOpen)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    arrive(readReply(65, 0x04, counting(14))); // Block4200's reply, late
    tick(10);
    EXPECT_EQ(journal.verdicts.last(), Verdict::LengthError);
    EXPECT_EQ(master->state(), ModbusMaster::State::AwaitingReply);

    arrive(readReply(65, 0x04, counting(7)));
    tick(10);
    EXPECT_EQ(journal.verdicts.last(), Verdict::ReadReply);
    EXPECT_TRUE(master->lineFree());

    // The same reply once more: nothing awaits it any more.
    arrive(readReply(65, 0x04, counting(7)));
    tick(10);
    EXPECT_EQ(journal.verdicts.last(), Verdict::NoRequest);
}

TEST_F(MasterTest, OneRequestAtATime)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    EXPECT_FALSE(master->send(Request::read(65, 0x03, 0x3000, 56), 31));
    EXPECT_EQ(line->written.size(), 1);
    EXPECT_TRUE(journal.events.last().startsWith(QStringLiteral("not sent 3000")));
}

// The window counts only silent ticks; when it closes the line is free.
TEST_F(MasterTest, AReplyThatNeverComesClosesTheWindow)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    tick(30);
    EXPECT_EQ(master->state(), ModbusMaster::State::AwaitingReply);
    tick(1);
    EXPECT_EQ(journal.events.last(), QStringLiteral("missing 4300"));
    EXPECT_TRUE(master->lineFree());

    // A reply that has begun is heard out, window or not.
    ASSERT_TRUE(master->send(kRead4300, 31));
    tick(25);
    arrive(readReply(65, 0x04, counting(7)).left(6));
    tick(8);
    arrive(readReply(65, 0x04, counting(7)).mid(6));
    tick(10);
    EXPECT_EQ(journal.verdicts.last(), Verdict::ReadReply);
}

TEST_F(MasterTest, SendingEmptiesTheReceiveBuffer)
{
    ASSERT_TRUE(open());
    arrive(bytes({0x41, 0x04, 0x0E, 0x00, 0x01}));
    ASSERT_TRUE(master->send(kRead4300, 31));
    EXPECT_EQ(master->rxCount(), 0);
    tick(); // the request goes once the line has been silent
    arrive(readReply(65, 0x04, counting(7)));
    tick(10);
    EXPECT_EQ(journal.frames.size(), 1);
    EXPECT_EQ(journal.verdicts.last(), Verdict::ReadReply);
}

TEST_F(MasterTest, ARequestIsNotSentOnAClosedPort)
{
    EXPECT_FALSE(master->send(kRead4300, 31));
    EXPECT_TRUE(line->written.isEmpty());
    EXPECT_EQ(journal.events, QStringList{QStringLiteral("not sent 4300: port not open")});
    EXPECT_TRUE(master->lineFree());
}

// Bytes past the buffer's 1024 before the line falls quiet are dropped; the
// frame fails its check and the next one is taken as usual.
TEST_F(MasterTest, BytesBeyondTheBufferAreDropped)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(master->send(kRead4300, 31));
    const QByteArray noise = bytes({65, 0x04, 0xFF}) + QByteArray(297, 0);
    for (int i = 0; i < 4; ++i) {
        arrive(noise);
        tick(2);
    }
    EXPECT_EQ(master->rxCount(), ModbusMaster::kBufferSize);
    tick(10);
    ASSERT_EQ(journal.frames.size(), 1);
    EXPECT_EQ(journal.frames[0].size(), ModbusMaster::kBufferSize);
    EXPECT_EQ(journal.verdicts[0], Verdict::CrcError);

    arrive(readReply(65, 0x04, counting(7)));
    tick(10);
    EXPECT_EQ(journal.verdicts.last(), Verdict::ReadReply);
}

// With the real curtain's pace: the read goes out, the reply comes in
// pieces over several ticks, and is matched to the request.
TEST_F(MasterOnSimulatedCurtain, ReadsABlockFromTheCurtain)
{
    ASSERT_TRUE(open(line->portName()));
    ASSERT_TRUE(master->send(Request::read(65, 0x04, 0x4000, 44), 31));
    for (int i = 0; i < 40 && journal.frames.isEmpty(); ++i) {
        line->tick();
        master->tick();
    }
    ASSERT_EQ(journal.verdicts, QList<Verdict>{Verdict::ReadReply});
    EXPECT_EQ(journal.frames[0].size(), 93);
    EXPECT_TRUE(master->lineFree());
}

// The silence before a request: 3.5 characters of the line's own length
// (10 bits without parity, 11 with), 1750 µs above 19200 baud, from the last
// byte in either direction. A request asked for sooner waits on a timer of
// the exact remainder and goes out at its time, not before.
TEST_F(MasterTest, ARequestWaitsForTheLinesSilence)
{
    struct Case {
        unsigned baud;
        char parity;
        int gapUs;
        int requestUs; // the 8 characters of a read, rounded up
    } cases[] = {
        {9600, 'n', 3646, 8334},  {9600, 'e', 4010, 9167},  {19200, 'n', 1823, 4167},
        {19200, 'o', 2005, 4584}, {38400, 'n', 1750, 2084},
    };
    QList<long long> askedUs;
    master->setScheduler([&](long long delayUs, std::function<void()>) { askedUs << delayUs; });
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.baud) + c.parity);
        ASSERT_TRUE(open(QStringLiteral("ttySIM0"), c.baud, c.parity));
        EXPECT_EQ(master->gapUs(), c.gapUs);
        line->written.clear();
        askedUs.clear();
        const long long t0 = *line->manualClockUs += 1'000'000;

        // After the last byte of a reply.
        arrive(bytes({0x41, 0x04}));
        ASSERT_TRUE(master->send(kRead4300, 31));
        const qsizetype reported = journal.events.size();
        EXPECT_EQ(master->state(), ModbusMaster::State::AwaitingSilence);
        EXPECT_EQ(askedUs, QList<long long>{c.gapUs});
        line->manualClockUs = t0 + c.gapUs - 1;
        master->tick();
        EXPECT_TRUE(line->written.isEmpty());
        EXPECT_EQ(journal.events.size(), reported) << "reported only when written";
        line->manualClockUs = t0 + c.gapUs;
        master->tick();
        ASSERT_EQ(line->written.size(), 1);
        EXPECT_EQ(journal.events.last(), QStringLiteral("sent 4300"));

        // After the last byte of its own request, which leaves the port
        // 8 characters after it was written.
        master->reset();
        ASSERT_TRUE(master->send(kRead4300, 31));
        line->manualClockUs = t0 + c.gapUs + c.requestUs + c.gapUs - 1;
        master->tick();
        EXPECT_EQ(line->written.size(), 1);
        line->manualClockUs = *line->manualClockUs + 1;
        master->tick();
        EXPECT_EQ(line->written.size(), 2);
        master->reset();
    }
}

// Closing the port drops a request that waits for the silence: it is never
// written and never reported, even when its time comes.
TEST_F(MasterTest, AWaitingRequestIsDroppedUnsentWhenThePortCloses)
{
    std::function<void()> timer;
    master->setScheduler([&](long long, std::function<void()> call) { timer = std::move(call); });
    ASSERT_TRUE(open());
    arrive(bytes({0x41, 0x04}));
    ASSERT_TRUE(master->send(kRead4300, 31));
    const QStringList before = journal.events;
    master->reset();
    EXPECT_TRUE(master->lineFree());
    tick(5);
    ASSERT_TRUE(timer);
    timer();
    EXPECT_TRUE(line->written.isEmpty());
    EXPECT_EQ(journal.events, before);
}

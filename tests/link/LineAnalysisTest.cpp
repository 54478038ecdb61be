// The line check's analysis on timings made up as a line would give them:
// a clean line, an adapter's latency timer, local echo, errors, a network.

#include "link/LineAnalysis.h"
#include "link/LineAdvice.h"

#include "support/QStringPrinting.h"

#include <gtest/gtest.h>

#include <cmath>

#include <optional>

using modbus::TimedExchange;
using modbus::Verdict;

namespace {

constexpr modbus::LineUnderTest k9600{.network = false, .noWire = false, .baudRate = 9600, .bitsPerCharacter = 11};
// Microseconds one character takes on the wire: 11 bits at 9600 baud, about 1146.
constexpr double kCharUs = 11e6 / 9600;
constexpr int kRequestBytes = 8;
constexpr int kReplyBytes = 93; // a read of 44 registers

// The defaults describe a clean line, so a test names only what differs from it.
struct LineShape {
    double delayMs = 4;  // from the request's end to the curtain's first byte on the wire
    int latencyMs = 0;   // the adapter's latency timer, 0: bytes handed over one by one
    bool echo = false;   // the request comes back ahead of the reply
    int crcEvery = 0;    // every n-th reply is damaged
    int silentEvery = 0; // every n-th request goes unanswered
};

// The chunks `bytes` arriving at the given wire times make through the
// adapter: one each, or batches handed over `latencyMs` after the first
// byte held.
std::vector<TimedExchange::Chunk> handOver(const std::vector<double> &arrivalsUs, int latencyMs)
{
    std::vector<TimedExchange::Chunk> chunks;
    std::size_t k = 0;
    while (k < arrivalsUs.size()) {
        // The timer starts with the first byte held. At 16 ms and about 1.146 ms a byte, 13 more
        // bytes arrive in time, so a 93-byte reply comes as six chunks of 14 and one of 9. The
        // last one waits out the full time too.
        const double fired = arrivalsUs[k] + 1000.0 * latencyMs;
        int count = 0;
        while (k < arrivalsUs.size() && arrivalsUs[k] <= fired) {
            ++count;
            ++k;
            // Without a timer each byte is a chunk of its own, stamped with its own arrival.
            if (latencyMs == 0)
                break;
        }
        chunks.push_back({(long long)(latencyMs ? fired : arrivalsUs[k - 1]), count});
    }
    return chunks;
}

// Plays `count` exchanges one after another on a single clock, so the times keep rising through
// the whole recording.
std::vector<TimedExchange> record(const LineShape &shape, int count = 100)
{
    std::vector<TimedExchange> exchanges;
    double writtenUs = 0;
    for (int n = 1; n <= count; ++n) {
        TimedExchange exchange;
        exchange.writtenUs = (long long)writtenUs;
        exchange.requestEndUs = (long long)(writtenUs + kRequestBytes * kCharUs);
        exchange.requestBytes = kRequestBytes;
        exchange.replyBytes = kReplyBytes;
        std::vector<double> arrivals;
        if (shape.echo)
            for (int k = 1; k <= kRequestBytes; ++k)
                arrivals.push_back(writtenUs + k * kCharUs);
        // Counting starts at 1, so with silentEvery 20 the exchanges 20, 40, 60, 80 and 100 are
        // lost. A value of 0 switches this off and is tested first, which also avoids a division
        // by zero.
        const bool silent = shape.silentEvery && n % shape.silentEvery == 0;
        if (!silent)
            for (int k = 1; k <= kReplyBytes; ++k)
                arrivals.push_back(double(exchange.requestEndUs) + 1000 * shape.delayMs + k * kCharUs);
        exchange.chunks = handOver(arrivals, shape.latencyMs);
        exchange.echo = shape.echo;
        // Silence comes before damage: an exchange that both settings pick counts as missed and
        // gets no verdict.
        if (silent)
            exchange.missed = true;
        else
            exchange.verdicts = {shape.crcEvery && n % shape.crcEvery == 0 ? Verdict::CrcError : Verdict::ReadReply};
        exchanges.push_back(exchange);
        // With nothing heard there is no last arrival, so the next request follows 200 ms after
        // this one was written. Otherwise it waits 20 ms after the last byte, longer than the 16
        // ms timer can hold that byte back.
        writtenUs = arrivals.empty() ? writtenUs + 200'000 : arrivals.back() + 20'000;
    }
    return exchanges;
}

struct Case {
    const char *name;
    LineShape shape;
    std::optional<double> latencyMs;
    double replyMedianMs;
    int crc, timeout;
    bool fast;
};

} // namespace

TEST(LineAnalysis, TellsTheAdapterTheEchoAndTheErrorsFromTheTimings)
{
    // A byte counts as arrived when its last bit is in, so a delay of 4 ms gives a first byte at
    // about 5.15 ms, and at 21.15 ms behind the 16 ms timer.
    const double firstByteMs = kCharUs / 1000;
    const Case cases[] = {
        {"a clean line", {}, std::nullopt, 4 + firstByteMs, 0, 0, true},
        {"a slow curtain", {.delayMs = 50}, std::nullopt, 50 + firstByteMs, 0, 0, true},
        {"a 16 ms latency timer", {.latencyMs = 16}, 16, 4 + firstByteMs + 16, 0, 0, true},
        {"local echo", {.echo = true}, std::nullopt, 4 + firstByteMs, 0, 0, true},
        {"damaged replies and lost ones",
         {.crcEvery = 10, .silentEvery = 20},
         std::nullopt,
         4 + firstByteMs,
         5, // every 20th is lost: only 10, 30, 50... come back damaged
         5,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const modbus::LineReport report = modbus::analyseLine(k9600, record(c.shape));
        EXPECT_EQ(report.exchanges, 100);
        ASSERT_TRUE(report.replyMedianMs);
        // Without a timer only the cut to whole microseconds blurs the times, hence the narrow
        // tolerance.
        EXPECT_NEAR(*report.replyMedianMs, c.replyMedianMs, c.shape.latencyMs ? 1.5 : 0.05);
        EXPECT_LE(*report.replyMinMs, *report.replyMedianMs);
        EXPECT_GE(*report.replyP99Ms, *report.replyMedianMs);
        // Compared as present or absent first, so a timer wrongly found on a clean line fails
        // here, before any value is read.
        EXPECT_EQ(report.adapterLatencyMs.has_value(), c.latencyMs.has_value());
        if (c.latencyMs && report.adapterLatencyMs) {
            EXPECT_NEAR(*report.adapterLatencyMs, *c.latencyMs, 1.5);
        }
        EXPECT_EQ(report.echo, c.shape.echo);
        ASSERT_TRUE(report.charTimeUs);
        EXPECT_NEAR(*report.charTimeUs, kCharUs, 0.1 * kCharUs);
        EXPECT_EQ(report.errors.crc, c.crc);
        EXPECT_EQ(report.errors.timeout, c.timeout);
        EXPECT_EQ(report.errors.total(), c.crc + c.timeout);
        // The 25 is the probe window now in use, in milliseconds.
        const modbus::LineRecommendation recommended = modbus::recommendFor(report, 25);
        EXPECT_EQ(recommended.fastPace, c.fast);
        // The window holds every reply heard, with room to spare.
        EXPECT_GT(recommended.probeWindowMs, *report.replyP99Ms);
    }
}

TEST(LineAnalysis, EstimatesTheDamagedBytesFromTheRepliesThatFailedTheirCrc)
{
    // One reply in ten damaged, of 93 bytes each: 1 - 0.9^(1/93) a byte.
    const modbus::LineReport report = modbus::analyseLine(k9600, record({.crcEvery = 10}));
    // A reply is intact only if all its 93 bytes are, so the share of good replies, 0.9, is the
    // 93rd power of a byte's chance. That makes about 0.00113 a byte.
    EXPECT_NEAR(report.byteErrorRate, 1 - std::pow(0.9, 1.0 / kReplyBytes), 1e-5);
    EXPECT_NEAR(report.rate(report.errors.crc), 0.1, 1e-9);
}

TEST(LineAnalysis, ANetworkOrAPseudoTerminalTimesFromTheWriting)
{
    // The same recording is analysed as a network and as a pseudo-terminal, so the differences
    // come from the description of the line alone.
    const std::vector<TimedExchange> exchanges = record({.delayMs = 10});
    modbus::LineUnderTest network = k9600;
    network.network = true;
    const modbus::LineReport overNetwork = modbus::analyseLine(network, exchanges);
    // Chunk times from a network say nothing about a wire, so neither a latency timer nor a
    // character time may be read out of them.
    EXPECT_FALSE(overNetwork.adapterLatencyMs);
    EXPECT_FALSE(overNetwork.charTimeUs);

    modbus::LineUnderTest pty = k9600;
    pty.noWire = true;
    const modbus::LineReport onPty = modbus::analyseLine(pty, exchanges);
    EXPECT_TRUE(onPty.fromWriting);
    // Timed from the writing, the reply time includes the request's 8 characters: 9.17 + 10 +
    // 1.15, about 20.3 ms.
    EXPECT_NEAR(*onPty.replyMedianMs, kRequestBytes * kCharUs / 1000 + 10 + kCharUs / 1000, 0.05);

    // An echo in chunks of its own shows where the request ended.
    const modbus::LineReport echoOnPty = modbus::analyseLine(pty, record({.delayMs = 10, .echo = true}));
    // The request's 9.17 ms drop out again, leaving about 11.15 ms.
    EXPECT_NEAR(*echoOnPty.replyMedianMs, 10 + kCharUs / 1000, 0.05);

    // Nothing answered: no reply time, and the standard pace.
    const modbus::LineReport deaf = modbus::analyseLine(k9600, record({.silentEvery = 1}));
    EXPECT_FALSE(deaf.replyMedianMs);
    EXPECT_EQ(deaf.errors.timeout, 100);
    EXPECT_FALSE(modbus::recommendFor(deaf, 25).fastPace);
    // With no reply time to go by, the window passed in comes back unchanged.
    EXPECT_EQ(modbus::recommendFor(deaf, 25).probeWindowMs, 25);
}

TEST(LineAdvice, SaysWhatToChangeWhereTheUserChangesIt)
{
    const modbus::LineReport latency = modbus::analyseLine(k9600, record({.latencyMs = 16}));
    const modbus::LineRecommendation recommended = modbus::recommendFor(latency, 25);
    // The device's last path part, ttyUSB3, must turn up in the sysfs path of the advice.
    modbus::AdviceContext atLinux{
        .device = "/dev/ttyUSB3", .windows = false, .replyTimeoutMs = 4000, .probeWindowNowMs = 25};
    const QString onLinux = modbus::adviseOn(latency, recommended, atLinux).join('\n');
    EXPECT_TRUE(onLinux.contains("/sys/bus/usb-serial/devices/ttyUSB3/latency_timer")) << onLinux.toStdString();
    EXPECT_TRUE(onLinux.contains("1-4 ms"));
    EXPECT_TRUE(onLinux.contains("fast pace"));
    EXPECT_TRUE(onLinux.contains("ample margin"));
    // Only the context changes, not the report: the same finding must lead to the driver's dialog
    // instead of a sysfs file.
    modbus::AdviceContext windows = atLinux;
    windows.device = "COM7";
    windows.windows = true;
    EXPECT_TRUE(modbus::adviseOn(latency, recommended, windows).join('\n').contains("Advanced -> Latency Timer"));

    const modbus::LineReport clean = modbus::analyseLine(k9600, record({}));
    const QString cleanAdvice = modbus::adviseOn(clean, modbus::recommendFor(clean, 25), atLinux).join('\n');
    // The word may not appear at all here, not even to say that the timer is fine.
    EXPECT_FALSE(cleanAdvice.contains("latency")) << cleanAdvice.toStdString();

    const modbus::LineReport echoed = modbus::analyseLine(k9600, record({.echo = true}));
    EXPECT_TRUE(modbus::adviseOn(echoed, modbus::recommendFor(echoed, 25), atLinux).join('\n').contains("echo"));

    // Every fifth reply damaged makes 20 of 100, enough to bring up the wiring and the parity
    // setting and to rule out the fast pace.
    const modbus::LineReport noisy = modbus::analyseLine(k9600, record({.crcEvery = 5}));
    const QString noisyAdvice = modbus::adviseOn(noisy, modbus::recommendFor(noisy, 25), atLinux).join('\n');
    EXPECT_TRUE(noisyAdvice.contains("termination")) << noisyAdvice.toStdString();
    EXPECT_TRUE(noisyAdvice.contains("parity"));
    EXPECT_TRUE(noisyAdvice.contains("standard pace"));
}

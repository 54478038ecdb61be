// The line check on a session with the simulated curtain behind each of the
// line's faults: what it measures, and that it writes nothing.

#include "session/LineCheck.h"
#include "link/LineAdvice.h"
#include "link/Tick.h"
#include "support/SessionFixture.h"

#include <cmath>
#include <functional>

namespace {

// Three seconds of line time, in microseconds.
constexpr long long kCheckUs = 3'000'000;

// One fault and what the report must show under it. The fault function changes the simulated
// curtain's plan before the connect, and the expect function judges the finished report.
struct Case {
    const char *name;
    std::function<void(sim::FaultPlan &)> fault;
    std::function<void(const modbus::LineReport &)> expect;
};

class LineCheckTest : public SessionFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Steps the check once per session tick until it says it is done, for at most 5000 ticks. The
    // master must have no timing observer left afterwards, because the check is a local object and
    // a pointer to it would dangle.
    modbus::LineReport runCheck()
    {
        LineCheck check(*session);
        EXPECT_TRUE(check.start(kCheckUs));
        EXPECT_TRUE(tickUntil([&] { return check.step(); }, 5000));
        EXPECT_EQ(engine().master().timingObserver(), nullptr);
        return check.report();
    }
};

// The in-process line hands over what has come once a tick: that is the
// period a clean line shows here.
void expectHandedOverEachTick(const modbus::LineReport &r)
{
    // A fatal assertion leaves only this helper, so it guards the dereference below while the
    // calling expectation carries on.
    ASSERT_TRUE(r.adapterLatencyMs);
    EXPECT_NEAR(*r.adapterLatencyMs, kTickIntervalMs, 1);
}

const Case kCases[] = {
    {"clean", [](sim::FaultPlan &) {},
     [](const modbus::LineReport &r) {
         expectHandedOverEachTick(r);
         EXPECT_FALSE(r.echo);
         EXPECT_EQ(r.errors.total(), 0);
         EXPECT_GE(*r.replyMinMs, 4);
         // The upper bound adds up the curtain's 4 ms, the character time turned from microseconds
         // into milliseconds, and one tick for the hand-over.
         EXPECT_LE(*r.replyMedianMs, 4 + r.expectedCharTimeUs / 1000 + kTickIntervalMs);
         EXPECT_TRUE(modbus::recommendFor(r, 25).fastPace);
     }},
    {"latency_16", [](sim::FaultPlan &f) { f.adapterLatencyMs = 16; },
     [](const modbus::LineReport &r) {
         ASSERT_TRUE(r.adapterLatencyMs);
         EXPECT_NEAR(*r.adapterLatencyMs, 16, 2);
         EXPECT_GE(*r.replyMinMs, 16);
         EXPECT_EQ(r.errors.total(), 0);
     }},
    {"echo", [](sim::FaultPlan &f) { f.echo = true; },
     [](const modbus::LineReport &r) {
         EXPECT_TRUE(r.echo);
         expectHandedOverEachTick(r);
         EXPECT_EQ(r.errors.total(), 0);
     }},
    {"slow_curtain", [](sim::FaultPlan &f) { f.extraDelayMs = 46; },
     [](const modbus::LineReport &r) {
         // The 46 ms of extra delay on top of the 4 ms seen on the clean line gives 50; the other
         // 6 ms leave room for transmission and ticks.
         EXPECT_GE(*r.replyMedianMs, 50);
         EXPECT_LE(*r.replyMedianMs, 56);
     }},
    {"bit_errors", [](sim::FaultPlan &f) { f.bitErrorRate = 0.01; },
     [](const modbus::LineReport &r) {
         EXPECT_GT(r.errors.crc, 0);
         EXPECT_NEAR(r.byteErrorRate, 0.01, 0.005);
         EXPECT_FALSE(modbus::recommendFor(r, 25).fastPace);
     }},
};

} // namespace

TEST_P(LineCheckTest, MeasuresTheLineByReadingOnly)
{
    GetParam().fault(curtain().faults());
    setFastLiveRefresh(true);
    ASSERT_TRUE(connect());
    // The second byte of a Modbus frame is the function code, and 0x10 writes multiple registers.
    // The count is taken after connecting and compared with a second one after the check, so
    // writes made by the connect itself do not matter.
    const int writesBefore =
        int(std::count_if(frames().begin(), frames().end(), [](const QByteArray &f) { return f[1] == char(0x10); }));
    const modbus::LineReport report = runCheck();
    EXPECT_GT(report.exchanges, 20);
    ASSERT_GT(report.answered, 0);
    // The cases dereference the median without testing it, so a report lacking one has to stop the
    // test here.
    ASSERT_TRUE(report.replyMedianMs);
    GetParam().expect(report);
    const int writesAfter =
        int(std::count_if(frames().begin(), frames().end(), [](const QByteArray &f) { return f[1] == char(0x10); }));
    EXPECT_EQ(writesAfter, writesBefore);
    EXPECT_TRUE(boxTexts().isEmpty()) << boxTexts().join('|').toStdString();
}

// The case name becomes the test's suffix, where GoogleTest accepts only letters, digits and
// underscores, and it must be unique.
INSTANTIATE_TEST_SUITE_P(Faults, LineCheckTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

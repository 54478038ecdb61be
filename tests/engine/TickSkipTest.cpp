// The pacer lets the ticks that can only count pass while a request is on
// the line and runs them when it wakes or when a chunk arrives: every event
// (a request written, a reply taken, a window closed, a log line, a box,
// the time-out) happens on the same tick as with a wake-up every tick, at
// each baud rate and pace, with replies split over quiet gaps, damaged
// ones framed by silence, late ones and a curtain that falls silent.

#include "engine/TickPacer.h"
#include "link/Tick.h"
#include "support/SessionFixture.h"

#include <QStringList>

namespace {

constexpr int kSamplingButton = 1007;
constexpr std::int64_t kTickUs = std::int64_t(kTickIntervalMs) * 1000;

struct Case {
    const char *name;
    int baudRate;
    bool fast;
    int chunkBytes = 0; // > 0: replies in chunks of this size ...
    int chunkGapMs = 0; // ... with this quiet time between them
    bool damaged = false;
    int lateEvery = 0;
    bool fallsSilent = false;
};

// Every event on the line and of the session, with the tick it came on and
// the moment it happened: a tick let pass that does something comes late.
class EventRecorder final : public engine::TrafficObserver {
public:
    EventRecorder(const int &tickNumber, const std::int64_t &nowUs)
        : m_tick(tickNumber)
        , m_nowUs(nowUs)
    {
    }
    void note(const QString &what)
    {
        events.append(QStringLiteral("%1 at %2 µs: %3").arg(m_tick).arg(m_nowUs).arg(what));
    }

    void requestSent(const engine::TrafficTime &, const modbus::Request &r) override
    {
        note(QStringLiteral("sent ") + QString::fromLatin1(r.frame.toHex()));
    }
    void requestNotSent(const engine::TrafficTime &, const modbus::Request &, const QString &why) override
    {
        note(QStringLiteral("not sent ") + why);
    }
    void frameReceived(const engine::TrafficTime &, const QByteArray &frame, const modbus::Judgement &judgement,
                       const modbus::Request *, std::int64_t) override
    {
        note(QStringLiteral("frame %1 verdict %2").arg(frame.size()).arg(int(judgement.verdict)));
    }
    void replyMissing(const engine::TrafficTime &, const modbus::Request &, std::int64_t) override
    {
        note(QStringLiteral("missing"));
    }

    QStringList events;

private:
    const int &m_tick;
    const std::int64_t &m_nowUs;
};

class TickSkipTest : public SessionFixture, public ::testing::WithParamInterface<Case> {
protected:
    sim::CurtainSettings curtainSettings() const override
    {
        sim::CurtainSettings settings;
        settings.baudRate = GetParam().baudRate;
        return settings;
    }

    void SetUp() override
    {
        SessionFixture::SetUp();
        // The precise timers fire at the start of the tick they fall in.
        engine().setScheduler([this](int, std::function<void()> call) { pending.push_back(std::move(call)); });
        engine().setTrafficObserver(&recorder);
        session->log().onLine = [this](const QString &text) { recorder.note(QStringLiteral("log ") + text); };
        setBaudRate(GetParam().baudRate);
        setFastLiveRefresh(GetParam().fast);
        sim::FaultPlan &faults = curtain().faults();
        faults.chunkBytes = GetParam().chunkBytes;
        faults.chunkGapMs = GetParam().chunkGapMs;
        faults.lateReplyEvery = GetParam().lateEvery;
        faults.lateReplyMs = 400;
    }

    // Line time up to just before tick `t`: the timers due, then the
    // curtain's bytes (a chunk may arrive).
    void lineUpTo(int t)
    {
        nowUs = t * kTickUs - 1;
        for (auto calls = std::exchange(pending, {}); auto &call : calls)
            call();
        line->tick();
    }

    // What the user does, on the tick it is done after: sampling once
    // connected, and a while later the fault that follows.
    void act(int t)
    {
        const Case &c = GetParam();
        if (t == 1) {
            ASSERT_EQ(session->startConnect(), CurtainSession::ConnectStart::Started);
        }
        if (!sampledAt && st().connected && !st().busyConnect) {
            pages().page1().userClick(kSamplingButton);
            sampledAt = t;
        }
        if (sampledAt && t == sampledAt + 300) {
            curtain().faults().corruptCrc.everyNth = c.damaged ? 2 : 0;
            curtain().faults().silent = c.fallsSilent;
        }
    }

    static constexpr int kTicks = 1500;

    // A wake-up every tick, as the window's timer always woke.
    QStringList everyTick()
    {
        for (int t = 1; t <= kTicks; ++t) {
            lineUpTo(t);
            nowUs = t * kTickUs;
            tickNumber = t;
            session->tick();
            act(t);
        }
        return recorder.events;
    }

    // The pacer's wake-ups only: the timer fires when its moment has come.
    QStringList paced(engine::TickPacer &pacer)
    {
        pacer.setClock([this] { return nowUs; });
        engine().setTickPacer(&pacer);
        pacer.start();
        for (int t = 1; t <= kTicks; ++t) {
            lineUpTo(t);
            nowUs = t * kTickUs;
            if (pacer.wakeAtUs() <= nowUs)
                pacer.timerFired();
            EXPECT_LE(pacer.ticksRun(), t) << "no tick runs before its moment";
            act(t);
            pacer.replan(); // after the user's action, as the window does
        }
        engine().setTickPacer(nullptr);
        return recorder.events;
    }

    // The same session again, from the start: a fresh curtain, line and
    // session in the same program folder.
    void startAgain()
    {
        session.reset();
        recorder.events.clear();
        pending.clear();
        tickNumber = 0;
        nowUs = 0;
        sampledAt = 0;
        SetUp();
    }

    int tickNumber = 0;
    int sampledAt = 0; // the tick sampling began after
    std::int64_t nowUs = 0;
    std::vector<std::function<void()>> pending;
    EventRecorder recorder{tickNumber, nowUs};
};

} // namespace

TEST_P(TickSkipTest, EveryEventComesOnTheTickAWakeUpEveryTickBringsIt)
{
    const QStringList expected = everyTick();
    ASSERT_TRUE(expected.filter(QStringLiteral("frame")).size() > 10);
    if (GetParam().fallsSilent) {
        ASSERT_FALSE(boxTexts().isEmpty()) << "the time-out came within the run";
    }

    const int boxesEveryTick = int(boxTexts().size());
    startAgain();
    int ticks = 0;
    engine::TickPacer pacer(
        [&] {
            tickNumber = ++ticks;
            session->tick();
        },
        [this] { return session->countingTicksAhead(); });
    const QStringList actual = paced(pacer);

    for (int i = 0; i < std::min(expected.size(), actual.size()); ++i)
        ASSERT_EQ(actual[i], expected[i]) << "event " << i;
    EXPECT_EQ(actual.size(), expected.size());
    EXPECT_EQ(int(boxTexts().size()), 2 * boxesEveryTick);
    // Polling back to back, a request is nearly always on the line: far
    // fewer wake-ups than ticks. (Between the standard pace's slots, and
    // disconnected, the tick wakes every tick.)
    if (GetParam().fast && sampledAt && !GetParam().fallsSilent) {
        EXPECT_LT(pacer.wakeUps(), kTicks / 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TickSkipTest,
                         ::testing::Values(Case{"standard_9600", 9600, false}, Case{"fast_9600", 9600, true},
                                           Case{"standard_19200", 19200, false}, Case{"fast_19200", 19200, true},
                                           Case{"fast_38400", 38400, true},
                                           Case{"split_standard_19200", 19200, false, 20, 40},
                                           Case{"split_fast_9600", 9600, true, 7, 25},
                                           Case{"split_past_quiet_fast", 19200, true, 30, 90},
                                           Case{"damaged_fast_19200", 19200, true, 0, 0, true},
                                           Case{"late_standard_19200", 19200, false, 0, 0, false, 3},
                                           Case{"silent_fast_19200", 19200, true, 0, 0, false, 0, true},
                                           Case{"silent_standard_38400", 38400, false, 0, 0, false, 0, true}),
                         [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

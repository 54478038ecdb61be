// The two live refresh modes against the simulated curtain: standard polls
// by slots, fast sends the next read as soon as the line is free and the
// inter-frame gap has passed; both end a silent curtain by the same time-out.
// And the tick is needed only while something runs.

#include "support/SessionFixture.h"

namespace {

constexpr int kSamplingButton = 1007;

class LiveRefreshTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        // Calls after the gap run at the start of the next tick, and the
        // gaps asked for are kept.
        engine().setScheduler([this](int delayUs, std::function<void()> call) {
            gapsUs.append(delayUs);
            pending.push_back(std::move(call));
        });
    }

    void tickWithGaps(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            for (auto calls = std::exchange(pending, {}); auto &call : calls)
                call();
            tick();
        }
    }

    bool sampleLive(bool fast)
    {
        if (!st().connected && !connect())
            return false;
        setFastLiveRefresh(fast);
        pages().page1().userClick(kSamplingButton);
        for (int i = 0; i < 400 && !st().busyLivePoll; ++i)
            tickWithGaps();
        line->clearWrittenFrames();
        return st().busyLivePoll == 1;
    }

    // Ticks from the last valid reply before the curtain falls silent to
    // the time-out's box.
    int ticksToTimeOut()
    {
        curtain().faults().silent = true;
        const int sinceLastReply = st().waitReply;
        for (int i = 1; i <= 1000; ++i) {
            tickWithGaps();
            if (!ui.boxes.empty())
                return sinceLastReply + i;
        }
        return -1;
    }

    QList<int> gapsUs;
    std::vector<std::function<void()>> pending;
};

} // namespace

TEST_F(LiveRefreshTest, FastModeAlternatesTheBlocksBackToBackAndKeepsTheGap)
{
    ASSERT_TRUE(sampleLive(true));
    gapsUs.clear();
    tickWithGaps(125); // one second

    const QList<int> starts = startsOnLine();
    ASSERT_GE(starts.size(), 12) << "a standard second holds four";
    for (int i = 1; i < starts.size(); ++i)
        ASSERT_NE(starts[i], starts[i - 1]) << "at " << i;
    EXPECT_TRUE(starts.contains(0x4000));
    EXPECT_TRUE(starts.contains(0x4100));
    // No request started before the line had been silent for the gap of
    // its characters (10 bits at 19200 baud without parity), and no wait
    // was asked for longer than that gap.
    const int gap = engine::TransactionEngine::interFrameGapUs(19200, 'n');
    ASSERT_FALSE(gapsUs.isEmpty());
    for (int delay : gapsUs)
        EXPECT_LE(delay, gap);
    for (qint64 silence : line->silenceBeforeWritesUs())
        EXPECT_GE(silence, gap);
    EXPECT_FALSE(std::any_of(logLines.begin(), logLines.end(),
                             [](const QString &l) { return l.startsWith(QStringLiteral("发送数据失败")); }));
    EXPECT_GE(st().RxFrameCount, starts.size() - 1) << "every read answered";
}

TEST_F(LiveRefreshTest, StandardModeKeepsOneReadPerSlot)
{
    ASSERT_TRUE(sampleLive(false));
    tickWithGaps(4 * 31);
    const QList<int> starts = startsOnLine();
    ASSERT_EQ(starts.size(), 4);
    for (int i = 1; i < starts.size(); ++i)
        EXPECT_NE(starts[i], starts[i - 1]);
    EXPECT_TRUE(gapsUs.isEmpty());
}

TEST_F(LiveRefreshTest, TheInterFrameGapFollowsTheBaudRate)
{
    EXPECT_EQ(engine::TransactionEngine::interFrameGapUs(9600), 4010);
    EXPECT_EQ(engine::TransactionEngine::interFrameGapUs(19200), 2005);
    EXPECT_EQ(engine::TransactionEngine::interFrameGapUs(38400), 1750);
}

// A silent curtain ends a fast run by the same time-out, after as many
// ticks, as a standard one.
TEST_F(LiveRefreshTest, ALostReplyInFastModeTimesOutAsInStandardMode)
{
    ASSERT_TRUE(sampleLive(true));
    const int fastTicks = ticksToTimeOut();
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("通讯超时\r\n请检查通讯参数设置")});
    EXPECT_EQ(st().busySampling, 0);
    EXPECT_EQ(pages().page1().ctl(kSamplingButton).text(), QStringLiteral("开始采样"));

    ui.clear();
    curtain().faults().silent = false;
    ASSERT_TRUE(sampleLive(false));
    const int standardTicks = ticksToTimeOut();
    EXPECT_GT(fastTicks, 0);
    EXPECT_NEAR(fastTicks, standardTicks, 2);
}

// The stop press waits in a slot that needs the line; fast reads must not
// starve it.
TEST_F(LiveRefreshTest, AStopPressEndsAFastRunPromptly)
{
    ASSERT_TRUE(sampleLive(true));
    tickWithGaps(50);
    pages().page1().userClick(kSamplingButton);
    for (int i = 0; i < 3 * 31 && st().busySampling; ++i)
        tickWithGaps();
    EXPECT_EQ(st().busySampling, 0);
    EXPECT_FALSE(port().isOpen());
    EXPECT_TRUE(logged(QStringLiteral("停止自动读取测量数据")));
}

// Idle, nothing needs a tick; a command that starts an operation does.
TEST_F(LiveRefreshTest, TicksAreNeededOnlyWhileSomethingRuns)
{
    EXPECT_FALSE(engine().needsTicks()) << "disconnected and idle";
    ASSERT_TRUE(connect());
    tick(40);
    EXPECT_FALSE(engine().needsTicks()) << "connected and idle";
    pages().page6().userClick(1008);
    EXPECT_TRUE(engine().needsTicks());
    ASSERT_TRUE(tickUntil([this] { return !st().busyVersionRead; }));
    tick(1);
    EXPECT_FALSE(engine().needsTicks());
}

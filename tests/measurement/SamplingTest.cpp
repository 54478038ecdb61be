// Sampling against the simulated curtain: start, the first reads, live
// polling, the stop that waits for the Block4000 read on the line (asking
// again when its reply was rejected), and the
// ways a run ends early.

#include "MeasurementFixture.h"

using namespace meas;

namespace {

// Drives the measurement page by clicks and simulated ticks, then checks three things against each
// other: the engine's request and busy flags, what the page shows, and the frames put on the line.
// A run goes from the click through three first reads to live polling, which is where
// startSampling leaves a test. A stop or a failure takes it back to an idle page with the port
// closed. Tests that need a fault set it at a chosen point of that path, so the order of fault,
// click and tick matters.
class SamplingTest : public MeasurementFixture {
protected:
    void startSampling()
    {
        ASSERT_TRUE(connect());
        page().userClick(IDC_SAMPLING);
        ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    }
    // The block of the last read request on the line.
    int lastReadStart()
    {
        // Bytes 2 and 3 hold the start register, high byte first: 0x40 and 0x00 give 0x4000. The
        // quint8 casts keep a byte above 0x7F from turning negative. The list must not be empty,
        // so call this only after something was sent.
        const QByteArray &f = frames().last();
        return (quint8(f[2]) << 8) | quint8(f[3]);
    }
    // Controls that must be disabled during a run and enabled again however it ends.
    static constexpr std::initializer_list<int> kLocked = {1019, 1020, 1021, 1022, 1023};
};

TEST_F(SamplingTest, StartWhileDisconnectedOnlyWarns)
{
    page().userClick(IDC_SAMPLING);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("请先连接光栅"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("连接"));
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_EQ(st().reqSampling, 0);
    EXPECT_EQ(st().reqSamplingStop, 0);
    // Time passes so that a start that was merely delayed would show up as a frame.
    tick(100);
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(SamplingTest, StartReadsTheBlocksOnceThenPollsMeasurementsAlternately)
{
    ASSERT_TRUE(connect());
    blockOnCurtain({10, 11, 12});
    // A leftover extreme, so the "0" expected after the click proves that the start clears it.
    st().MeasExtremes.max1 = 77.0f;
    // Marks where the run's frames begin; those of the connect lie before it.
    const int from = int(frames().size());

    page().userClick(IDC_SAMPLING);
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("停止采样"));
    EXPECT_TRUE(noneEnabled(kLocked));
    EXPECT_TRUE(enabled(IDC_SAMPLING));
    EXPECT_EQ(text(IDC_MAX1), QStringLiteral("0")); // the curtain scans directly: whole units
    EXPECT_EQ(text(IDC_MIN2), QStringLiteral("0"));

    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    EXPECT_TRUE(logged("开始自动读取测量数据"));
    EXPECT_EQ(st().TxFrameCount, 3); // the counters started afresh with the run
    ASSERT_EQ(frames().size() - from, 3);
    // With exactly three frames, the rising offsets fix the order: 0x4000 must be the third, so
    // 0x4100 is the second and 0x3000 the first.
    EXPECT_EQ(framesSince(from, 0x03, 0x3000), 1);
    EXPECT_EQ(framesSince(from + 1, 0x04, 0x4100), 1);
    EXPECT_EQ(framesSince(from + 2, 0x04, 0x4000), 1);

    const int live = int(frames().size());
    tick(31 * 6);
    // Without a minimum the loop below could pass with nothing to compare.
    ASSERT_GE(frames().size() - live, 5);
    for (qsizetype k = live; k < frames().size(); ++k)
        EXPECT_EQ((quint8(frames()[k][2]) << 8) | quint8(frames()[k][3]), (k - live) % 2 == 0 ? 0x4000 : 0x4100);

    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("3"));
    EXPECT_EQ(bitmap(11), res::BeamBitmapBlocked);
    EXPECT_EQ(st().MeasExtremes.restart, false); // accumulating from the first blocked scan
    EXPECT_TRUE(portOpen());
}

TEST_F(SamplingTest, TheGridFollowsTheMovingObjects)
{
    startSampling();
    tick(40);
    std::vector<int> before;
    for (int i = 0; i < res::kBeamCells; ++i)
        before.push_back(bitmap(i));
    tick(31 * 8);
    int changed = 0;
    for (int i = 0; i < res::kBeamCells; ++i)
        changed += bitmap(i) != before[i];
    // Asks only that some cell changed, so the test does not depend on how the objects move.
    EXPECT_GT(changed, 0);
    // The number and the grid must describe the same scan.
    EXPECT_EQ(text(IDC_BLOCKED_COUNT).toInt(), countCells(res::BeamBitmapBlocked));
}

TEST_F(SamplingTest, StopClosesThePortOnceTheBlock4000ReadIsAnswered)
{
    startSampling();
    // Waits for the moment when the newest frame is a Block4000 read still without its answer, the
    // case in which a stop has to wait.
    ASSERT_TRUE(tickUntil([&] { return lastReadStart() == 0x4000 && !st().gotBlock4000; }));
    page().userClick(IDC_SAMPLING);
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_TRUE(allEnabled(kLocked));
    EXPECT_TRUE(st().MeasExtremes.restart);
    // The button and the controls change with the click, but the port stays open for the pending
    // answer.
    EXPECT_TRUE(portOpen());

    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }));
    EXPECT_EQ(st().gotBlock4000, 1);
    EXPECT_FALSE(portOpen());
    EXPECT_TRUE(logged("停止自动读取测量数据"));
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_EQ(st().reqSamplingStop, 0);

    const QString maxShown = text(IDC_MAX1); // the boxes keep the last run's extremes
    const int sent = int(frames().size());
    tick(31 * 4);
    EXPECT_EQ(frames().size(), sent);
    EXPECT_EQ(text(IDC_MAX1), maxShown);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SamplingTest, StopWaitsWhileTheBlock4000ReadIsUnanswered)
{
    startSampling();
    ASSERT_TRUE(tickUntil([&] { return lastReadStart() == 0x4000 && !st().gotBlock4000; }));
    curtain().faults().silent = true;
    page().userClick(IDC_SAMPLING);

    const int sent = int(frames().size());
    tick(31 * 5);
    EXPECT_TRUE(portOpen());
    EXPECT_EQ(st().busySampling, 1);
    EXPECT_EQ(st().busyLivePoll, 0);
    EXPECT_GT(framesSince(sent, 0x04, 0x4000), 0); // the unanswered read is asked again

    // The time-out ends the run.
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }, 600));
    EXPECT_FALSE(portOpen());
    EXPECT_TRUE(logged("连接超时"));
    EXPECT_EQ(ui.texts(), QStringList{"通讯超时\r\n请检查通讯参数设置"});
}

// The last Block4000 reply before the stop is rejected (or comes too late
// for its request) while the curtain answers everything after it: the read
// is asked again and the stop ends the run, with no time-out.
struct RejectedReply {
    const char *name;
    void (*fault)(sim::FaultPlan &);
};

class SamplingStopTest : public SamplingTest, public ::testing::WithParamInterface<RejectedReply> {};

TEST_P(SamplingStopTest, StopCompletesWhenTheLastBlock4000ReplyWasRejected)
{
    startSampling();
    ASSERT_TRUE(tickUntil([&] { return lastReadStart() == 0x4000 && !dlg->engine().lineFree(); }));
    GetParam().fault(curtain().faults());
    page().userClick(IDC_SAMPLING);
    tick(31); // the read's reply window
    curtain().faults() = sim::FaultPlan{};

    EXPECT_TRUE(tickUntil([&] { return st().busySampling == 0; }, 31 * 8));
    EXPECT_FALSE(portOpen());
    EXPECT_TRUE(logged("停止自动读取测量数据"));
    tick(600);
    EXPECT_FALSE(logged("连接超时"));
    EXPECT_TRUE(ui.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, SamplingStopTest,
    ::testing::Values(RejectedReply{"CorruptCrc", [](sim::FaultPlan &f) { f.corruptCrc.everyNth = 1; }},
                      RejectedReply{"WrongAddress", [](sim::FaultPlan &f) { f.wrongAddress.everyNth = 1; }},
                      RejectedReply{"Late300ms", [](sim::FaultPlan &f) { f.extraDelayMs = 300; }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SamplingTest, UnpluggedDuringLivePollingTheTimeOutRestoresThePage)
{
    startSampling();
    line->unplug();
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }, 600));

    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_TRUE(allEnabled(kLocked));
    EXPECT_EQ(st().reqSampling, 0);
    EXPECT_EQ(st().busyLivePoll, 0);
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("通讯超时\r\n请检查通讯参数设置")));
    EXPECT_FALSE(portOpen());

    // The page can start again once the curtain is back.
    line->plugIn();
    // Drops the time-out message, which would otherwise fail the final check for no boxes.
    ui.clear();
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(SamplingTest, APortThatWillNotOpenEndsTheRunAtOnce)
{
    ASSERT_TRUE(connect());
    // Set after the connect, so the failure falls on the opening that the run itself makes.
    line->setBusy(true);
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }, 100));
    EXPECT_EQ(st().reqSampling, 0);
    EXPECT_EQ(st().reqSamplingStop, 0);
    EXPECT_EQ(text(IDC_SAMPLING), QStringLiteral("开始采样"));
    EXPECT_TRUE(allEnabled(kLocked));
    EXPECT_TRUE(ui.texts().contains(QStringLiteral("没有发现此串口或被占用")));
}

TEST_F(SamplingTest, StopBeforeThePortOpenedEndsWithoutWaiting)
{
    ASSERT_TRUE(connect());
    st().gotBlock4000 = 0; // as after a run whose last read went unanswered
    page().userClick(IDC_SAMPLING);
    // No tick lies between the clicks, so the stop arrives before the engine has acted on the
    // start.
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }, 40));
    EXPECT_FALSE(portOpen());
    EXPECT_EQ(st().reqSamplingStop, 0);
}

} // namespace

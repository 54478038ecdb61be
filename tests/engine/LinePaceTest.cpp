// The pace on the line against the simulated curtain: whatever runs, in
// either mode, no request starts before the line has been silent for the
// inter-frame gap of its characters; at the fast pace every operation goes
// request after request instead of one step a poll slot.

#include "support/SessionFixture.h"

#include "pages/measurement/MeasurementIds.h"

namespace {

struct Line {
    const char *name;
    int baudRate;
    int parity; // 0 none, 1 odd, 2 even
    bool fast;
};

char parityLetter(int parity) { return "noe"[parity]; }

class LinePaceTest : public SessionFixture, public testing::WithParamInterface<Line> {
protected:
    sim::CurtainSettings curtainSettings() const override
    {
        sim::CurtainSettings settings;
        settings.baudRate = GetParam().baudRate;
        settings.parity = GetParam().parity;
        return settings;
    }

    void SetUp() override
    {
        SessionFixture::SetUp();
        setBaudRate(GetParam().baudRate);
        lineChoice().chooseParityIndex(GetParam().parity);
        setFastLiveRefresh(GetParam().fast);
    }
};

} // namespace

// Connect, read all, a page read, a verified write, a second of live
// sampling and its stop: every request after the first waits out the gap.
TEST_P(LinePaceTest, EveryRequestWaitsForTheLinesSilence)
{
    ASSERT_TRUE(connect());
    engine().onReadAll();
    ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    pages().page6().userClick(1008);
    ASSERT_TRUE(tickUntil([this] { return !st().busyVersionRead; }));
    st().reqSystemWrite = st().busySystemWrite = 1;
    st().stageSystemWrite = WriteStage::Send;
    ASSERT_TRUE(tickUntil([this] { return !st().busySystemWrite; }));
    pages().page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    tick(125);
    pages().page1().userClick(meas::IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([this] { return !st().busySampling; }));

    EXPECT_TRUE(boxTexts().contains(QStringLiteral("设置成功")));
    const int gap = engine::TransactionEngine::interFrameGapUs(GetParam().baudRate, parityLetter(GetParam().parity));
    const QList<qint64> &silences = line->silenceBeforeWritesUs();
    ASSERT_GT(silences.size(), 20);
    for (qsizetype i = 1; i < silences.size(); ++i)
        EXPECT_GE(silences[i], gap) << "request " << i << " of " << silences.size();
    EXPECT_FALSE(std::any_of(logLines.begin(), logLines.end(),
                             [](const QString &l) { return l.startsWith(QStringLiteral("发送数据失败")); }));
    const auto sentLines = std::count_if(logLines.begin(), logLines.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("发送数据")) && !l.startsWith(QStringLiteral("发送数据失败"));
    });
    EXPECT_EQ(sentLines, frames().size()) << "every request logged as sent was written, and only those";
}

INSTANTIATE_TEST_SUITE_P(Table, LinePaceTest,
                         testing::Values(Line{"standard_9600_none", 9600, 0, false},
                                         Line{"fast_9600_none", 9600, 0, true}, Line{"fast_9600_even", 9600, 2, true},
                                         Line{"standard_19200_odd", 19200, 1, false},
                                         Line{"fast_19200_none", 19200, 0, true},
                                         Line{"fast_38400_none", 38400, 0, true}),
                         [](const testing::TestParamInfo<Line> &info) { return std::string(info.param.name); });

namespace {

using S = SharedState;

// One operation, started as its button starts it, and when it is over.
struct Operation {
    const char *name;
    std::function<void()> start;
    std::function<bool(const SharedState &)> over;
};

class FastLineTest : public SessionFixture {
protected:
    // Ticks the operation takes, from its start to its end.
    int ticksFor(const Operation &op, bool fast)
    {
        ui.clear();
        setFastLiveRefresh(fast);
        op.start();
        for (int ticks = 1; ticks <= 3000; ++ticks) {
            tick();
            if (op.over(st()))
                return ticks;
        }
        return -1;
    }
    void startWrite(std::int32_t S::*request, std::int32_t S::*busy, WriteStage S::*stage)
    {
        st().*request = st().*busy = 1;
        st().*stage = WriteStage::Send;
    }
};

} // namespace

// Each takes at most a third of its time at the standard pace.
TEST_F(FastLineTest, EveryOperationGoesAtTheSpeedOfTheLine)
{
    const Operation operations[] = {
        {"connect",
         [this] {
             if (st().connected)
                 session->disconnect(); // disconnect first
             session->startConnect();
         },
         [](const S &s) { return s.connected == 1 && !s.busyConnect; }},
        {"read all", [this] { engine().onReadAll(); }, [](const S &s) { return !s.busyReadAll; }},
        {"version read", [this] { pages().page6().userClick(1008); }, [](const S &s) { return !s.busyVersionRead; }},
        {"system write", [this] { startWrite(&S::reqSystemWrite, &S::busySystemWrite, &S::stageSystemWrite); },
         [](const S &s) { return !s.busySystemWrite; }},
        {"download", [this] { startWrite(&S::reqWriteAll, &S::busyWriteAll, &S::stageWriteAll); },
         [](const S &s) { return !s.busyWriteAll; }},
        {"calibration", [this] { pages().page1().userClick(meas::IDC_CALIBRATION); },
         [](const S &s) { return s.stageCalibration == CalibrationStage::Calibrating; }},
    };
    for (const Operation &op : operations) {
        SCOPED_TRACE(op.name);
        int ticks[2] = {};
        for (bool fast : {false, true}) {
            ticks[fast] = ticksFor(op, fast);
            if (std::string_view(op.name) == "calibration") {
                pages().page1().userClick(meas::IDC_SAMPLING);
                pages().page1().userClick(meas::IDC_CALIBRATION);
                ASSERT_TRUE(tickUntil([this] { return !st().busyCalibration; }));
            }
        }
        ASSERT_GT(ticks[false], 0);
        ASSERT_GT(ticks[true], 0);
        EXPECT_LE(3 * ticks[true], ticks[false]) << ticks[true] << " fast, " << ticks[false] << " standard";
    }
}

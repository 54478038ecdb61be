// Both windows' headless parts on the real engine against the simulated
// curtain: the traffic observer hears every frame the log counts (and costs
// nothing when none is set), a silent curtain gives time-out rows, and a
// trend recorded while sampling writes exactly the values the page shows.

#include "measurement/MeasurementFixture.h"
#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"
#include "monitor/TrafficRecorder.h"
#include "monitor/TrendRecorder.h"

#include <QFile>

using namespace meas;
using namespace monitor;

namespace {

class MonitorLiveTest : public MeasurementFixture {
protected:
    void TearDown() override
    {
        dlg->engine().setTrafficObserver(nullptr);
        dlg->setLiveDataObserver(nullptr);
    }
    // A clock that moves one tick a call, so round trips are known.
    void steppedClock()
    {
        dlg->engine().setTrafficClock([this] {
            clockUs += 1000;
            return engine::TrafficTime{1'700'000'000'000 + clockUs / 1000, clockUs};
        });
    }
    std::int64_t clockUs = 0;
};

TEST_F(MonitorLiveTest, EveryFrameOfTheConnectAndSamplingIsARow)
{
    TrafficRecorder rec;
    dlg->engine().setTrafficObserver(&rec);
    steppedClock();
    ASSERT_TRUE(connect());
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    tick(31 * 6);

    const TrafficCounters &c = rec.counters();
    EXPECT_EQ(c.sent, qint64(frames().size()));
    EXPECT_EQ(c.received, c.sent - (dlg->engine().lineFree() ? 0 : 1));
    EXPECT_EQ(c.crcErrors + c.wrongAddress + c.mismatches + c.timeouts + c.exceptions, 0);
    EXPECT_EQ(c.roundTrips, c.received);
    EXPECT_GT(c.meanRoundTripMs(), 0.0);

    // Request and reply alternate, the reply naming the block its request read.
    const FrameStore &store = rec.store();
    ASSERT_GE(store.size(), 10);
    for (std::uint64_t s = store.firstSeq(); s + 1 < store.endSeq(); s += 2) {
        const FrameRecord &request = *store.find(s), &reply = *store.find(s + 1);
        ASSERT_EQ(request.direction, Direction::Sent);
        ASSERT_EQ(reply.direction, Direction::Received);
        EXPECT_EQ(request.bytes, frames()[qsizetype(s / 2)]);
        EXPECT_EQ(FrameDecoder::what(reply), QStringLiteral("应答：") + FrameDecoder::what(request));
        EXPECT_EQ(FrameDecoder::crcText(reply), QStringLiteral("正确"));
    }
}

TEST_F(MonitorLiveTest, NoObserverNoRecords)
{
    TrafficRecorder rec;
    dlg->engine().setTrafficObserver(&rec);
    dlg->engine().setTrafficObserver(nullptr); // the window was closed
    ASSERT_TRUE(connect());
    EXPECT_EQ(rec.store().size(), 0);
    EXPECT_GT(st().TxFrameCount, 0);
}

TEST_F(MonitorLiveTest, ASilentCurtainGivesTimeOutRows)
{
    ASSERT_TRUE(connect());
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    TrafficRecorder rec;
    dlg->engine().setTrafficObserver(&rec);
    curtain().faults().silent = true;
    tick(31 * 4);
    EXPECT_GE(rec.counters().timeouts, 2);
    bool found = false;
    for (std::uint64_t s = rec.store().firstSeq(); s < rec.store().endSeq(); ++s) {
        const FrameRecord &r = *rec.store().find(s);
        if (r.kind == FrameKind::Timeout) {
            found = true;
            EXPECT_TRUE(FrameDecoder::what(r).startsWith(QStringLiteral("超时无应答：读4")));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(MonitorLiveTest, ATrendRecordedWhileSamplingHoldsWhatThePageShowed)
{
    ASSERT_TRUE(connect());
    blockOnCurtain({10, 11, 12, 40, 41});
    TrendRecorder rec;
    const QString path = tempDir.filePath(QStringLiteral("trend.csv"));
    ASSERT_TRUE(rec.startRecording(path, page().fields()));
    QStringList shown; // each reply's values as the page showed them
    std::int64_t wall = 1'700'000'000'000;
    dlg->setLiveDataObserver([&] {
        wall += 100;
        rec.addSample(wall, page().fields());
        QStringList texts{text(IDC_VALUE1), text(IDC_VALUE2), text(IDC_BLOCKED_COUNT)};
        for (int id : kValueBoxIds)
            texts << text(id);
        shown << texts.join(QLatin1Char(','));
    });
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return shown.size() >= 12; }));
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busySampling == 0; }));
    dlg->setLiveDataObserver(nullptr);
    ASSERT_TRUE(rec.stopRecording());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith(csv::kUtf8Bom));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), shown.size() + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("时间,公示测量1")));
    for (qsizetype i = 0; i < shown.size(); ++i)
        EXPECT_EQ(lines[i + 1].section(QLatin1Char(','), 1), shown[i]) << i;
    // The curtain scans directly: whole beams, and the five blocked beams.
    EXPECT_EQ(lines.last().section(QLatin1Char(','), 3, 3), QStringLiteral("5"));
    EXPECT_EQ(rec.buffer().replies(), shown.size());
}

} // namespace

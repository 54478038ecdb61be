#include "monitor/BeamHistoryPicture.h"
#include "monitor/ObjectCsv.h"
#include "monitor/ObjectFinder.h"
#include "monitor/RecordingSampler.h"
#include "support/RecordingBytes.h"
#include "support/SimulatedRecording.h"

#include <gtest/gtest.h>

using monitor::BeamSample;
using monitor::FoundObject;
namespace Picture = BeamHistoryPicture;

namespace {

std::vector<BeamSample> samplesOf(const SimulatedRecording &r,
                                  std::optional<record::EndReason> end = record::EndReason::Stopped)
{
    return monitor::RecordingSampler::allOf(
        record::RecordingReader::parse(recordingBytes(r.header, r.records, end), QStringLiteral("objects.krec")));
}

} // namespace

// The objects found in a recording are the simulator's, each with its beams
// and an extent as wide as it is: every one that passed while the
// recording ran, none more.
TEST(BeamHistory, TheObjectsOfARecordingAreThoseThatPassedTheSimulator)
{
    const SimulatedRecording recorded = simulatedRecording(11, 40);
    const std::vector<BeamSample> samples = samplesOf(recorded);
    ASSERT_EQ(samples.size(), 800u);
    const std::int64_t t0 = recorded.header.startedMs;
    std::vector<sim::BeamScene::Passage> passed;
    for (const sim::BeamScene::Passage &p : recorded.passages)
        if (p.untilMs < 40'000)
            passed.push_back(p);
    ASSERT_GT(passed.size(), 15u);

    const std::vector<FoundObject> found = monitor::ObjectFinder::findAll(samples);
    ASSERT_EQ(found.size(), passed.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        const FoundObject &o = found[i];
        EXPECT_EQ(o.firstBeam, passed[i].firstBeam + 1);
        EXPECT_EQ(o.lastBeam, passed[i].lastBeam + 1);
        EXPECT_EQ(o.minExtent, passed[i].lastBeam - passed[i].firstBeam + 1);
        EXPECT_EQ(o.maxExtent, o.minExtent);
        // Seen from the first sample after it came to the last before it left.
        const std::int64_t seenFrom = o.startMs - t0 - kReplyMs, seenUntil = o.endMs - t0 - kReplyMs;
        EXPECT_GE(seenFrom, passed[i].fromMs);
        EXPECT_LT(seenFrom, passed[i].fromMs + 50);
        EXPECT_LT(seenUntil, passed[i].untilMs);
        EXPECT_GE(seenUntil, passed[i].untilMs - 50);
        EXPECT_FALSE(o.cutAtStart || o.cutAtEnd);
    }
    // The CSV holds a line an object under its header.
    const QStringList lines = monitor::ObjectCsv::text(found).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), int(found.size()) + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("object,start,end,duration_ms")));
}

// A sample's mask and values are the last read before its beams.
TEST(BeamHistory, ASampleCarriesTheMaskAndTheValuesReadWithIt)
{
    SimulatedRecording recorded = simulatedRecording(5, 2);
    recorded.header.blocks[0].values[0x1A] = 0x0003; // beams 1 and 2 masked
    const std::vector<BeamSample> samples = samplesOf(recorded);
    ASSERT_FALSE(samples.empty());
    const BeamSample &s = samples.back();
    EXPECT_EQ(s.beamCount, 96);
    EXPECT_EQ(s.beam(0), BeamSample::Beam::Masked);
    EXPECT_EQ(s.beam(96), BeamSample::Beam::Absent);
    EXPECT_EQ(s.timeMs, recorded.header.startedMs + 2000 + kReplyMs);
}

// A cut recording gives the samples before the cut, and its picture shows them.
TEST(BeamHistory, ACutRecordingGivesWhatCameBeforeTheCut)
{
    const SimulatedRecording recorded = simulatedRecording(3, 10);
    QByteArray bytes = recordingBytes(recorded.header, recorded.records);
    bytes.truncate(bytes.size() / 2 + 3);
    record::ReadRecording read = record::RecordingReader::parse(bytes, QStringLiteral("cut.krec"));
    ASSERT_EQ(read.status, record::ReadRecording::Status::Truncated);
    EXPECT_FALSE(read.message.isEmpty());
    const std::vector<BeamSample> samples = monitor::RecordingSampler::allOf(std::move(read));
    EXPECT_GT(samples.size(), 80u);
    EXPECT_LT(samples.size(), 110u);
    const QImage picture = Picture::draw(samples, Picture::wholeOf(samples));
    EXPECT_EQ(picture.size(), QSize(96, int(samples.size())));
}

// Each row shows its samples in the grid's colours; a blocked beam
// outweighs the rest when many samples share a row.
TEST(BeamHistory, ThePictureShowsEachBeamOfEachRow)
{
    const SimulatedRecording recorded = simulatedRecording(7, 20);
    const std::vector<BeamSample> samples = samplesOf(recorded);
    const QImage whole = Picture::draw(samples, Picture::wholeOf(samples));
    ASSERT_EQ(whole.size(), QSize(96, int(samples.size())));
    for (int row : {0, 57, 211, 399}) {
        SCOPED_TRACE(row);
        for (int beam = 0; beam < 96; ++beam)
            EXPECT_EQ(whole.pixel(beam, row),
                      samples[std::size_t(row)].blocks(beam) ? Picture::kBlocked : Picture::kClear);
    }
    const Picture::Frame coarse{samples.front().timeMs, samples.back().timeMs + 1, 10};
    const QImage small = Picture::draw(samples, coarse);
    ASSERT_EQ(small.height(), 10);
    for (const BeamSample &s : samples)
        for (int beam = 0; beam < 96; ++beam) {
            if (s.blocks(beam)) {
                ASSERT_EQ(small.pixel(beam, Picture::rowOf(coarse, s.timeMs)), Picture::kBlocked);
            }
        }
}

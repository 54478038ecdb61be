#include "cli/CliProcess.h"
#include "support/RecordingBytes.h"
#include "support/SimulatedRecording.h"

#include <QFile>
#include <QImage>

using namespace clitest;

namespace {

class BeamHistoryCommandTest : public CliFixture {
protected:
    QString recording = home.path() + QStringLiteral("/passing.krec");
    QString picture = home.path() + QStringLiteral("/history.png");
    QString objects = home.path() + QStringLiteral("/objects.csv");
    SimulatedRecording recorded = simulatedRecording(9, 30);

    void write(const QByteArray &bytes)
    {
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QStringList objectLines() const
    {
        QFile file(objects);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

} // namespace

// replay --objects writes a line for each object the simulator let pass
// while it recorded,
// with its beams; --picture a row for each sample.
TEST_F(BeamHistoryCommandTest, ARecordingReplaysToItsPictureAndItsObjects)
{
    write(recordingBytes(recorded.header, recorded.records));
    const Result result = cli({"replay", recording, "--picture", picture, "--objects", objects});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(QImage(picture).size(), QSize(96, 600));
    const QStringList lines = objectLines();
    // Those still in the light at the end too, cut off there.
    const int passed = int(recorded.passages.size());
    ASSERT_EQ(lines.size(), passed + 1);
    const sim::BeamScene::Passage &first = recorded.passages.front();
    EXPECT_EQ(lines[1].section(QLatin1Char(','), 5, 6),
              QStringLiteral("%1,%2").arg(first.firstBeam + 1).arg(first.lastBeam + 1));
    EXPECT_TRUE(result.err.contains(QStringLiteral("600 samples, %1 objects").arg(passed))) << result.err.toStdString();

    // A larger minimum makes the narrow objects vanish.
    const Result fewer = cli({"replay", recording, "--objects", objects, "--min-beams", "20"});
    ASSERT_EQ(fewer.exitCode, 0);
    EXPECT_LT(objectLines().size(), lines.size());
}

// A cut recording is drawn up to the cut, and the cut is said; what is no
// recording is said and draws nothing.
TEST_F(BeamHistoryCommandTest, ACutOrForeignFileIsSaidAndWhatCanBeIsDrawn)
{
    QByteArray bytes = recordingBytes(recorded.header, recorded.records);
    write(bytes.left(bytes.size() / 2 + 5));
    const Result cut = cli({"replay", recording, "--picture", picture});
    ASSERT_EQ(cut.exitCode, 0) << cut.err.toStdString();
    EXPECT_TRUE(cut.err.contains(QStringLiteral("录像文件不完整"))) << cut.err.toStdString();
    const QImage drawn(picture);
    EXPECT_GT(drawn.height(), 250);
    EXPECT_LT(drawn.height(), 350);

    QFile::remove(picture);
    write(QByteArray("time,FBB,LBB\r\n1,2,3\r\n"));
    const Result foreign = cli({"replay", recording, "--picture", picture});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_FALSE(foreign.err.trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(picture));
}

TEST_F(BeamHistoryCommandTest, TheObjectRuleTakesSamplesOrMilliseconds)
{
    for (const char *bad : {"0", "-3", "5s", "ms"}) {
        const Result result = cli({"replay", "x.krec", "--objects", "-", "--min-gap", bad});
        EXPECT_EQ(result.exitCode, 1) << bad;
        EXPECT_TRUE(result.err.contains(QStringLiteral("--min-gap"))) << result.err.toStdString();
    }
    write(recordingBytes(recorded.header, recorded.records));
    const Result joined = cli({"replay", recording, "--objects", "-", "--min-gap", "5000ms"});
    ASSERT_EQ(joined.exitCode, 0) << joined.err.toStdString();
    // The gaps are at most two seconds: everything is one object.
    EXPECT_EQ(joined.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).size(), 2);
}

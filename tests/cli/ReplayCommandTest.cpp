#include "cli/CliProcess.h"
#include "record/RecordingWriter.h"

#include <QDateTime>
#include <QFile>

using namespace clitest;

namespace {

class ReplayCommandTest : public CliFixture {
protected:
    QString recording = home.path() + QStringLiteral("/session.krec");

    // watch with a recording, at another beam count than the default.
    Result watchRecording(int count)
    {
        Simulator sim;
        if (!sim.start({"--tcp", "127.0.0.1:0", "--beams", "96"}))
            return {};
        return cli({"watch", "--count", QString::number(count), "--fields", "FBB,LBB,TBB,OD,blocked,total", "--beams",
                    "--record", recording, "--port", sim.port});
    }
    Result replay(const QString &file)
    {
        return cli({"replay", file, "--fields", "FBB,LBB,TBB,OD,blocked,total", "--beams"});
    }

    static QStringList lines(const Result &result) { return result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    static QString values(const QString &line) { return line.section(QLatin1Char(','), 1); }
    static QDateTime stamp(const QString &line)
    {
        return QDateTime::fromString(line.section(QLatin1Char(','), 0, 0), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    }
};

} // namespace

TEST_F(ReplayCommandTest, ARecordingFromTheSimulatorReplaysToTheValuesWatchPrinted)
{
    const Result watched = watchRecording(15);
    ASSERT_EQ(watched.exitCode, 0) << watched.err.toStdString();
    const Result replayed = replay(recording);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err.toStdString();
    EXPECT_TRUE(replayed.err.isEmpty()) << replayed.err.toStdString();

    const QStringList live = lines(watched);
    const QStringList played = lines(replayed);
    ASSERT_EQ(live.size(), 16);
    ASSERT_EQ(played.size(), live.size());
    EXPECT_EQ(played.first(), live.first());
    for (int k = 1; k < live.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(values(played[k]), values(live[k]));
        // Stamped with the recorded time, not the replay's.
        EXPECT_LE(std::abs(stamp(played[k]).msecsTo(stamp(live[k]))), 250);
    }
    // The curtain's own beam count, not the program's default.
    EXPECT_EQ(live[1].section(QLatin1Char(','), -1).size(), 96);
}

TEST_F(ReplayCommandTest, ATruncatedRecordingReplaysUpToTheCutAndSaysSo)
{
    const Result watched = watchRecording(20);
    ASSERT_EQ(watched.exitCode, 0) << watched.err.toStdString();
    QFile file(recording);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 cut = file.size() * 6 / 10 + 3; // inside a record
    ASSERT_TRUE(file.resize(cut));
    file.close();

    const Result replayed = replay(recording);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err.toStdString();
    EXPECT_TRUE(replayed.err.contains(QStringLiteral("录像文件不完整"))) << replayed.err.toStdString();
    EXPECT_TRUE(replayed.err.contains(QStringLiteral("字节处中断")));
    const QStringList live = lines(watched);
    const QStringList played = lines(replayed);
    ASSERT_GT(played.size(), 3);
    ASSERT_LT(played.size(), live.size());
    for (int k = 1; k < played.size(); ++k)
        EXPECT_EQ(values(played[k]), values(live[k])) << k;
}

TEST_F(ReplayCommandTest, WhatIsNoRecordingExits1WithTheReasonAndPrintsNothing)
{
    const QString foreign = home.path() + QStringLiteral("/Parameter.ini");
    QFile text(foreign);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("[Holding Registers]\r\n");
    text.close();
    QFile header(home.path() + QStringLiteral("/header.krec"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write(QByteArray("KREC\r\n\x1a\n\x01\x00\x30\x00\x00\x00", 14));
    header.close();
    // A recording stopped before anything was on the line.
    const QString empty = home.path() + QStringLiteral("/empty.krec");
    {
        record::RecordingWriter writer;
        ASSERT_TRUE(writer.start(empty, {}, {}, 0));
        writer.stop();
    }
    const struct {
        QString file;
        const char *said;
    } cases[] = {
        {empty, "录像中没有光栅的测量数据"},
        {foreign, "不是KESTRA录像文件"},
        {home.path() + QStringLiteral("/none.krec"), "无法打开录像文件"},
        {header.fileName(), "文件头已损坏"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.said);
        const Result result = replay(c.file);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said))) << result.err.toStdString();
    }
}

TEST_F(ReplayCommandTest, ARecordingThatCannotBeMadeStopsTheWatchBeforeSampling)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    const QString missing = home.path() + QStringLiteral("/no/folder/x.krec");
    const Result result = cli({"watch", "--count", "3", "--record", missing, "--port", sim.port});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(QStringLiteral("无法创建录像文件"))) << result.err.toStdString();
}

TEST_F(ReplayCommandTest, RecordingLimitsTakeAUnitAndRefuseNonsense)
{
    for (const char *bad : {"--record-max-size=0", "--record-max-size=12X", "--record-max-size=10K",
                            "--record-max-time=0s", "--record-max-time=abc"}) {
        const Result result = run({"watch", "--record", "x.krec", bad});
        EXPECT_EQ(result.exitCode, 1) << bad;
    }
    const Result result = run({"replay"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("replay FILE")));
}

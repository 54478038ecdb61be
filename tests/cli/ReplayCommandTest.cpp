/*
 * Runs the command-line program's watch with --record against a simulator, then feeds the
 * recording to replay and compares the two outputs line by line. Further tests cut the file short,
 * swap replies for damaged ones, or offer files that hold no usable recording, and check the exit
 * code, the message and what still gets printed. The fixture ties them together: one recording
 * path in the test's home folder, the same field list for both commands, and helpers that split
 * the CSV output. A test must call watchRecording, or record a session itself, before it replays
 * that path.
 */
#include "cli/CliProcess.h"
#include "record/RecordingWriter.h"
#include "support/RecordedSession.h"
#include "support/RecordingBytes.h"

#include <QDateTime>
#include <QFile>

#include <functional>

using namespace clitest;

namespace {

// Holds the recording path and the two commands the tests compare. Replay's field list has to
// match watch's, in content and order, because the tests compare whole lines of text.
class ReplayCommandTest : public CliFixture {
protected:
    QString recording = home.path() + QStringLiteral("/session.krec");

    // watch with a recording, at another beam count than the default.
    Result watchRecording(int count)
    {
        // A local, so it is destroyed when this method returns: the replay that follows has no
        // simulator to ask and must take its values from the file.
        Simulator sim;
        // Port 0 lets the system choose a free port, so parallel runs don't collide. The port
        // actually taken is in sim.port, which watch is given below.
        if (!sim.start({"--tcp", "127.0.0.1:0", "--beams", "96"}))
            return {};
        // The beams come out as the last column, one character per beam, which the first test
        // relies on to count them.
        return cli({"watch", "--count", QString::number(count), "--fields", "FBB,LBB,TBB,OD,blocked,total", "--beams",
                    "--record", recording, "--port", sim.port});
    }
    Result replay(const QString &file)
    {
        // No port is passed here, in contrast to watch: the file is the one source of data.
        return cli({"replay", file, "--fields", "FBB,LBB,TBB,OD,blocked,total", "--beams"});
    }

    // The recording written again into `to` as `change` changes its
    // header and records (their CRCs made right).
    static void rewrite(const QString &from, const QString &to,
                        const std::function<void(record::RecordingHeader &, std::vector<record::Record> &)> &change)
    {
        // Reads the whole source before the target is opened, and leaves `from` untouched, so a
        // test can derive several variants from one recording without the changes adding up.
        const record::ReadRecording read = record::RecordingReader::read(from);
        record::RecordingHeader header = read.header;
        std::vector<record::Record> records = recordsOf(read);
        change(header, records);
        QFile file(to);
        // ASSERT_TRUE can stand here because the method returns void. It ends this method, not the
        // test that called it. Truncate matters because `to` is reused: without it the tail of a
        // longer earlier variant would stay behind the new data.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(recordingBytes(header, records));
    }
    // The replies to the reads of the block at `start`: the `which`-th
    // (counted from 0), or every one from it on when `onwards`.
    static void replaceReplies(std::vector<record::Record> &records, int start, int which, bool onwards,
                               const QByteArray &with)
    {
        // Starts at -1 so that the first matching read becomes number 0. With `which` 1 and
        // `onwards` set, three reads of the block count 0, 1, 2: the first keeps its reply and the
        // other two get `with`.
        int reads = -1;
        bool replacing = false;
        for (auto it = records.begin(); it != records.end();) {
            if (it->direction == record::Direction::Sent) {
                record::ReadKey key;
                // Element 1 of the key is the read's start register. A sent record that is no
                // read, or that reads another block, leaves the count alone and clears
                // `replacing`, so its reply stays as recorded.
                const bool isBlock = record::readKeyOf(it->bytes, &key) && std::get<1>(key) == start;
                reads += isBlock ? 1 : 0;
                replacing = isBlock && (reads == which || (onwards && reads > which));
                bool first = true;
                // A reply may be recorded in several chunks. This walks all the received records
                // up to the next sent one; a read without an answer is counted but has nothing to
                // replace.
                for (++it; it != records.end() && it->direction == record::Direction::Received;) {
                    if (!replacing) {
                        ++it;
                    } else if (first) {
                        // The first chunk carries the whole new reply and keeps its own time
                        // offset. The remaining chunks are erased, or they would trail behind it
                        // as extra bytes.
                        it->bytes = with, first = false, ++it;
                    } else {
                        // Erasing invalidates iterators from this point on in a vector, so the
                        // walk goes on from the one erase returns.
                        it = records.erase(it);
                    }
                }
                // The inner loop already stands on the next sent record or at the end. Another
                // step would skip that record, or move past the end.
                continue;
            }
            // Reached only for records received before anything was sent; they belong to no read
            // and are kept.
            ++it;
        }
    }

    // Dropping empty parts keeps the final newline from counting as a line, so the size is the
    // header line plus the samples.
    static QStringList lines(const Result &result) { return result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    // Everything after the first comma, that is, the line without its time stamp, so that values
    // and stamps can be compared separately.
    static QString values(const QString &line) { return line.section(QLatin1Char(','), 1); }
    static std::string stamp(const QString &line) { return line.section(QLatin1Char(','), 0, 0).toStdString(); }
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
    // One header line and the 15 samples asked for. The fixed number also keeps the loop below
    // from passing on empty output.
    ASSERT_EQ(live.size(), 16);
    ASSERT_EQ(played.size(), live.size());
    EXPECT_EQ(played.first(), live.first());
    for (int k = 1; k < live.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(values(played[k]), values(live[k]));
        // Stamped with the recorded time, to the millisecond.
        EXPECT_EQ(stamp(played[k]), stamp(live[k]));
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
    // Works in integers: a file of 10000 bytes is cut at 6003. Enough is left for several samples,
    // and enough is lost for the replay to end early.
    const qint64 cut = file.size() * 6 / 10 + 3; // inside a record
    ASSERT_TRUE(file.resize(cut));
    file.close();

    const Result replayed = replay(recording);
    // A cut file still counts as a success: the warning goes to the error output and the exit code
    // stays 0.
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err.toStdString();
    EXPECT_EQ(replayed.err.count(QStringLiteral("录像文件不完整")), 1) << replayed.err.toStdString();
    EXPECT_TRUE(replayed.err.contains(QStringLiteral("字节处中断")));
    const QStringList live = lines(watched);
    const QStringList played = lines(replayed);
    ASSERT_GT(played.size(), 3);
    // Fewer lines than the live run proves that the cut took samples away, and keeps live[k] in
    // range in the loop below.
    ASSERT_LT(played.size(), live.size());
    for (int k = 1; k < played.size(); ++k)
        EXPECT_EQ(values(played[k]), values(live[k])) << k;
}

// The window records once connected, at the standard pace: its recording
// replays to every sample it holds, each stamped with its reply's time.
TEST_F(ReplayCommandTest, ARecordingOfTheWindowReplaysToEverySampleItHolds)
{
    ASSERT_TRUE(recordSimulatedSession(home.path() + QStringLiteral("/window"), recording, 96, 1500, nullptr, 8,
                                       Recorded::OnceConnected));
    const record::ReadRecording read = record::RecordingReader::read(recording);
    // Recording began once connected, so the file holds no connect exchanges. The expected list
    // below therefore has to find the sampling's opening read by itself.
    ASSERT_EQ(read.index.connectExchanges, 0);
    // A sample is printed with each Block4100 reply after the sampling's
    // opening reads, stamped with the time of the reply's last chunk.
    struct Exchange {
        record::ReadKey key{};
        bool isRead = false;
        bool answered = false;
        std::uint32_t repliedMs = 0;
    };
    // Pairs each sent record with the chunks that follow it. A later chunk overwrites repliedMs,
    // so the last one's offset remains; chunks received before the first request have no exchange
    // and are dropped.
    std::vector<Exchange> exchanges;
    for (const record::Record &r : recordsOf(read)) {
        if (r.direction == record::Direction::Sent) {
            Exchange &e = exchanges.emplace_back();
            e.isRead = record::readKeyOf(r.bytes, &e.key);
        } else if (!exchanges.empty()) {
            exchanges.back().answered = true;
            exchanges.back().repliedMs = r.offsetMs;
        }
    }
    QStringList expected;
    // std::exchange returns true once, for the first answered Block4100 read, and so leaves that
    // one out. It stands last in the condition so that unanswered reads or other blocks don't use
    // it up.
    bool opening = true;
    for (const Exchange &e : exchanges)
        if (e.isRead && std::get<1>(e.key) == 0x4100 && e.answered && !std::exchange(opening, false))
            expected << QDateTime::fromMSecsSinceEpoch(read.header.startedMs + e.repliedMs)
                            .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Guards against a recording with hardly any samples, for which the comparison at the end
    // would prove little.
    ASSERT_GT(expected.size(), 10);

    const Result replayed = replay(recording);
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err.toStdString();
    QStringList stamps;
    for (const QString &line : lines(replayed).mid(1))
        stamps << line.section(QLatin1Char(','), 0, 0);
    EXPECT_EQ(stamps, expected);
}

// A recording whose replies are damaged (with good CRCs around them, as a
// program that wrote them would leave them) replays what can be replayed,
// or says that nothing can and exits 1; none of them crashes it.
TEST_F(ReplayCommandTest, DamagedRepliesReplayWhatCanBeOrSaySoAndExit1)
{
    const Result watched = watchRecording(10);
    ASSERT_EQ(watched.exitCode, 0) << watched.err.toStdString();
    // Much longer than any reply the reads of these blocks ask for, since a Modbus byte count is a
    // single byte.
    const QByteArray noise(1030, '\x5a');
    const QString changed = home.path() + QStringLiteral("/changed.krec");
    using Change = std::function<void(record::RecordingHeader &, std::vector<record::Record> &)>;
    // `replays` tells the outcomes apart: true means the output equals watch's to the last
    // character, false means exit code 1 and a message. Reply 0 of a block is the connect's, so
    // damage to it alone must not change a sample.
    const struct {
        const char *what;
        Change change;
        bool replays;
    } cases[] = {
        {"the connect's Block3000 reply is 1030 bytes",
         [&](record::RecordingHeader &, std::vector<record::Record> &r) { replaceReplies(r, 0x3000, 0, false, noise); },
         true},
        {"the connect's Block4100 reply is 1030 bytes",
         [&](record::RecordingHeader &, std::vector<record::Record> &r) { replaceReplies(r, 0x4100, 0, false, noise); },
         true},
        {"every Block4100 reply while sampling is 1030 bytes",
         [&](record::RecordingHeader &, std::vector<record::Record> &r) { replaceReplies(r, 0x4100, 1, true, noise); },
         false},
        {"every reply is 3 bytes, and the header names address 12",
         [&](record::RecordingHeader &h, std::vector<record::Record> &r) {
             // The replies keep 0x41, that is address 65, as their first byte while the header
             // says 12, and they stop after the byte count with no data. Neither the header nor a
             // block is then left to replay from.
             h.address = 12;
             for (int start : {0x3000, 0x3100, 0x3200, 0x4000, 0x4100, 0x4200, 0x4300})
                 replaceReplies(r, start, 0, true, QByteArray::fromHex("410304"));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        rewrite(recording, changed, c.change);
        const Result replayed = replay(changed);
        if (c.replays) {
            EXPECT_EQ(replayed.exitCode, 0) << replayed.err.toStdString();
            EXPECT_EQ(replayed.out, watched.out);
        } else {
            EXPECT_EQ(replayed.exitCode, 1) << replayed.err.toStdString();
            // The header line may already have been printed when the replay gives up, but no
            // sample line may follow it.
            EXPECT_LE(lines(replayed).size(), 1);
            EXPECT_TRUE(replayed.err.contains(QStringLiteral("无法回放"))) << replayed.err.toStdString();
        }
    }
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
    // The length is given because the literal contains zero bytes: without it QByteArray would
    // stop at the first one, after 9 bytes instead of 14.
    header.write(QByteArray("KREC\r\n\x1a\n\x01\x00\x30\x00\x00\x00", 14));
    header.close();
    // A recording stopped before anything was on the line.
    const QString empty = home.path() + QStringLiteral("/empty.krec");
    {
        // The inner scope destroys the writer before replay opens the file.
        record::RecordingWriter writer;
        ASSERT_TRUE(writer.start(empty, {}, {}, 0));
        writer.stop();
    }
    // Each case expects its own message, so a file turned down for the wrong reason fails the test
    // even though the exit code is 1 in all four.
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
        // Not even the header line may appear, so a script reading the output gets nothing at all.
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.said))) << result.err.toStdString();
    }
}

TEST_F(ReplayCommandTest, ARecordingThatCannotBeMadeStopsTheWatchBeforeSampling)
{
    Simulator sim;
    ASSERT_TRUE(sim.start({"--tcp", "127.0.0.1:0"}));
    // The parent folders don't exist, so creating the file fails although the simulator is there
    // and could be sampled.
    const QString missing = home.path() + QStringLiteral("/no/folder/x.krec");
    const Result result = cli({"watch", "--count", "3", "--record", missing, "--port", sim.port});
    // 2 here, against the 1 that bad arguments give in the next test; scripts can tell the two
    // apart.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(result.err.contains(QStringLiteral("无法创建录像文件"))) << result.err.toStdString();
}

TEST_F(ReplayCommandTest, RecordingLimitsTakeAUnitAndRefuseNonsense)
{
    // Zero is refused for both limits, as are an unknown unit, the unit K and a value without
    // digits. Option and value are joined by "=" so that each case is a single argument.
    for (const char *bad : {"--record-max-size=0", "--record-max-size=12X", "--record-max-size=10K",
                            "--record-max-time=0s", "--record-max-time=abc"}) {
        const Result result = run({"watch", "--record", "x.krec", bad});
        EXPECT_EQ(result.exitCode, 1) << bad;
    }
    // Without its file argument replay must fail as a usage error, and the text must show how it
    // is called.
    const Result result = run({"replay"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("replay FILE")));
}

/*
 * Writes recordings with RecordingWriter, to a file or to a device that runs full, and reads them
 * back with RecordingReader. A recording is a header, then the records, then an end record, which
 * tells a finished recording from one that was cut off. The tests pass the times in, so a second
 * of recording takes no waiting. The same sampleHeader() goes to the writer and to
 * codec::encodeHeader, which lets the tests compute where a record starts.
 */
#include "record/RecordingCodec.h"
#include "record/RecordingReader.h"
#include "record/RecordingWriter.h"
#include "support/OffscreenApplication.h"
#include "support/RecordingBytes.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace record;

namespace {

RecordingHeader sampleHeader()
{
    RecordingHeader h;
    h.programVersion = QStringLiteral("1.5");
    h.startedMs = 1798761600123;
    h.portName = QStringLiteral("/dev/ttyUSB0");
    h.baudRate = 19200;
    h.parity = 'e';
    h.address = 65;
    h.blocks = {{0x3000, {1, 2, 0xFFFF}}, {0x4300, {7}}};
    return h;
}

const QByteArray kRequest = QByteArray::fromHex("410440000002");
const QByteArray kReply = QByteArray::fromHex("410404000100025a5b");

// A disk that fills up after `room` bytes.
class FullingDevice : public QIODevice {
public:
    // The bytes go to an array the caller owns, so they can still be read once the writer, which
    // takes over the device, is done with it.
    FullingDevice(QByteArray *sink, qint64 room)
        : m_sink(sink)
        , m_room(room)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // A write that fits only in part is taken in part: with room for 10 and 8 bytes stored, a
        // write of 5 stores 2 and returns 2. The next one finds no room and fails, so the cut can
        // fall inside a record.
        const qint64 n = std::min(size, m_room - m_sink->size());
        if (n <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        m_sink->append(data, n);
        return n;
    }

private:
    QByteArray *m_sink;
    qint64 m_room;
};

struct RecordingFileTest : ::testing::Test {
    void SetUp() override { offscreenApplication(); } // the writer's flush timer
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("session.krec"));

    // Header, two exchanges, end record.
    QByteArray writeComplete()
    {
        RecordingWriter writer;
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns bytes.
        EXPECT_TRUE(writer.start(path, sampleHeader(), {}, 1000));
        writer.append(Direction::Sent, kRequest, 1000);
        // The reply arrives in pieces of 4 and 5 bytes and makes two records, so with the two
        // requests there are four.
        writer.append(Direction::Received, kReply.left(4), 1030);
        writer.append(Direction::Received, kReply.mid(4), 1032);
        writer.append(Direction::Sent, kRequest, 1250);
        writer.stop();
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

} // namespace

TEST_F(RecordingFileTest, WhatIsWrittenReadsBackWithHeaderTimesAndEnd)
{
    writeComplete();
    const ReadRecording r = RecordingReader::read(path);
    ASSERT_EQ(r.status, ReadRecording::Status::Complete) << r.message.toStdString();
    EXPECT_EQ(r.header.programVersion, QStringLiteral("1.5"));
    EXPECT_EQ(r.header.startedMs, 1798761600123);
    EXPECT_EQ(r.header.portName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(r.header.baudRate, 19200u);
    EXPECT_EQ(r.header.parity, 'e');
    EXPECT_EQ(r.header.address, 65);
    ASSERT_EQ(r.header.blocks.size(), 2u);
    EXPECT_EQ(r.header.block(0x3000)->values, (std::vector<std::uint16_t>{1, 2, 0xFFFF}));
    const std::vector<Record> records = recordsOf(r);
    EXPECT_EQ(r.recordCount, 4);
    ASSERT_EQ(records.size(), 4u);
    // Offsets count from the start time given to the writer, 1000: the piece at 1030 has offset
    // 30, the request at 1250 has 250.
    EXPECT_EQ(records[1].offsetMs, 30u);
    EXPECT_EQ(records[1].direction, Direction::Received);
    EXPECT_EQ(records[1].bytes + records[2].bytes, kReply);
    EXPECT_EQ(records[3].offsetMs, 250u);
    EXPECT_EQ(r.end, EndReason::Stopped);
    EXPECT_TRUE(r.message.isEmpty());
}

// Reading stops at the damage, keeps what came before it and says where.
TEST_F(RecordingFileTest, DamageStopsTheReadingWhereItIs)
{
    const QByteArray whole = writeComplete();
    const qsizetype headerSize = codec::encodeHeader(sampleHeader()).size();
    // A record takes its payload plus a fixed overhead, so the second record starts at headerSize
    // + firstRecord.
    const qsizetype firstRecord = codec::kRecordOverhead + kRequest.size();
    struct Case {
        const char *what;
        QByteArray bytes;
        ReadRecording::Status status;
        int records;
        qsizetype stoppedAt;
    };
    QByteArray flipped = whole;
    flipped[headerSize + firstRecord + 8] = char(flipped[headerSize + firstRecord + 8] ^ 0x01);
    QByteArray badHeader = whole;
    badHeader[20] = char(badHeader[20] ^ 0x40);
    QByteArray newer = whole;
    // The version is judged before the rest of the header: this altered byte gives NewerVersion,
    // while the altered byte 20 gives BadHeader.
    newer[8] = 2;
    // A cut exactly between two records damages neither; it still counts as Truncated because the
    // end record is lacking.
    const std::vector<Case> cases{
        {"cut inside the second record", whole.left(headerSize + firstRecord + 5), ReadRecording::Status::Truncated, 1,
         headerSize + firstRecord},
        {"cut between records, no end", whole.left(headerSize + firstRecord), ReadRecording::Status::Truncated, 1,
         headerSize + firstRecord},
        {"a byte of the second record changed", flipped, ReadRecording::Status::Damaged, 1, headerSize + firstRecord},
        {"cut inside the header", whole.left(headerSize - 3), ReadRecording::Status::BadHeader, 0, 0},
        {"a byte of the header changed", badHeader, ReadRecording::Status::BadHeader, 0, 0},
        {"a later format", newer, ReadRecording::Status::NewerVersion, 0, 0},
        {"a parameter file", QByteArray("[Holding Registers]\r\n0=1\r\n"), ReadRecording::Status::Foreign, 0, 0},
        {"empty", QByteArray(), ReadRecording::Status::Foreign, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ReadRecording r = RecordingReader::parse(c.bytes, path);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.recordCount, c.records);
        EXPECT_EQ(int(recordsOf(r).size()), c.records);
        EXPECT_FALSE(r.message.isEmpty());
        // A stoppedAt of 0 marks the cases that fail at or before the header and leave nothing to
        // play. Otherwise goodBytes is the offset where the first record that cannot be used
        // begins, or would begin.
        if (c.stoppedAt > 0) {
            EXPECT_EQ(r.goodBytes, c.stoppedAt);
            EXPECT_TRUE(r.message.contains(QString::number(c.stoppedAt))) << r.message.toStdString();
            EXPECT_TRUE(r.playable());
        } else {
            EXPECT_FALSE(r.playable());
        }
    }
}

TEST_F(RecordingFileTest, MissingFileIsSaidWithItsReason)
{
    const ReadRecording r = RecordingReader::read(dir.filePath(QStringLiteral("none.krec")));
    EXPECT_EQ(r.status, ReadRecording::Status::CannotOpen);
    EXPECT_TRUE(r.message.contains(QStringLiteral("none.krec")));
}

// Records wait in memory at most a second: what is older is on disk.
TEST_F(RecordingFileTest, RecordsReachTheFileWithinASecond)
{
    RecordingWriter writer;
    ASSERT_TRUE(writer.start(path, sampleHeader(), {}, 0));
    const qint64 headerOnly = QFile(path).size();
    writer.append(Direction::Sent, kRequest, 100);
    writer.append(Direction::Received, kReply, 600);
    // The oldest waiting record is from 100. At 600 it has waited 500 ms and the file has not
    // grown; at 1100 it has waited 1000 ms and all three records are written.
    EXPECT_EQ(QFile(path).size(), headerOnly);
    writer.append(Direction::Sent, kRequest, 1100);
    EXPECT_EQ(QFile(path).size(), writer.size());
    // The machine stops here: everything written so far reads back.
    const ReadRecording r = RecordingReader::read(path);
    // The writer is still recording, so there is no end record yet.
    EXPECT_EQ(r.status, ReadRecording::Status::Truncated);
    EXPECT_EQ(r.recordCount, 3);
}

TEST_F(RecordingFileTest, LimitsEndTheRecordingWithAnEndRecordThatSaysWhich)
{
    struct Case {
        const char *what;
        RecordingWriter::Limits limits;
        EndReason reason;
    };
    const qint64 header = codec::encodeHeader(sampleHeader()).size();
    // Limits are bytes, then milliseconds, where 0 sets no time limit. With 450 ms and a record
    // each 100 ms, the last one that fits is at 400.
    const std::vector<Case> cases{
        {"size", {header + 100, 0}, EndReason::SizeLimit},
        {"duration", {RecordingWriter::kDefaultMaxBytes, 450}, EndReason::TimeLimit},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingWriter writer;
        int told = 0;
        writer.onEnded = [&] { ++told; };
        ASSERT_TRUE(writer.start(path, sampleHeader(), c.limits, 0));
        // The bound of 2000 ends the loop even if the writer does not stop. It is enough for both
        // cases: 20 requests of 6 bytes are 120 bytes, more than the 100 left after the header.
        for (int ms = 0; ms < 2000 && writer.recording(); ms += 100)
            writer.append(Direction::Sent, kRequest, ms);
        EXPECT_EQ(writer.state(), RecordingWriter::State::Ended);
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(writer.message().isEmpty());
        // The end record counts too, so the writer has to keep room for it.
        EXPECT_LE(QFile(path).size(), c.limits.maxBytes);
        const ReadRecording r = RecordingReader::read(path);
        EXPECT_EQ(r.status, ReadRecording::Status::Complete);
        EXPECT_EQ(r.end, c.reason);
        EXPECT_GT(r.recordCount, 0);
        if (c.limits.maxDurationMs > 0) {
            EXPECT_LE(r.durationMs(), c.limits.maxDurationMs);
        }
    }
}

// A full disk ends the recording with a message; what reached the disk
// before stays readable.
TEST_F(RecordingFileTest, AFullDiskEndsTheRecordingAndKeepsWhatWasWritten)
{
    QByteArray disk;
    // Room for the header, three whole records and 4 bytes of a fourth, so the disk fills in the
    // middle of a record.
    const qint64 room = codec::encodeHeader(sampleHeader()).size() + 3 * (codec::kRecordOverhead + kRequest.size()) + 4;
    RecordingWriter writer;
    int told = 0;
    writer.onEnded = [&] { ++told; };
    ASSERT_TRUE(
        writer.start(std::make_unique<FullingDevice>(&disk, room), QStringLiteral("full.krec"), sampleHeader(), {}, 0));
    // A second between records makes the writer pass them on as it goes, so the disk fills during
    // the loop. The appends after the failure must not report it again.
    for (int second = 0; second < 10; ++second)
        writer.append(Direction::Sent, kRequest, second * 1000);
    EXPECT_EQ(writer.state(), RecordingWriter::State::Failed);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(writer.message().contains(QStringLiteral("No space left on device")));
    const ReadRecording r = RecordingReader::parse(disk, QStringLiteral("full.krec"));
    EXPECT_EQ(r.status, ReadRecording::Status::Truncated);
    EXPECT_EQ(r.recordCount, 3);
    EXPECT_EQ(recordsOf(r).size(), 3u);
}

// A large file says how far its reading has come, and stops when told.
TEST_F(RecordingFileTest, ReadingSaysHowFarItHasComeAndStopsWhenTold)
{
    RecordingWriter writer;
    ASSERT_TRUE(writer.start(path, sampleHeader(), {}, 0));
    // The loop ends on size alone, so the default limits must allow more than 12 MiB; a writer
    // that ended earlier would stop growing.
    for (int ms = 0; writer.size() < 12 * 1024 * 1024; ms += 20) {
        writer.append(Direction::Sent, kRequest, ms);
        writer.append(Direction::Received, kReply, ms + 5);
    }
    writer.stop();
    std::vector<std::int64_t> told;
    const ReadRecording whole = RecordingReader::read(path, [&](std::int64_t done, std::int64_t total) {
        EXPECT_EQ(total, QFile(path).size());
        told.push_back(done);
        return true;
    });
    EXPECT_EQ(whole.status, ReadRecording::Status::Complete);
    // Two calls or more show that progress is told along the way; the positions may repeat but not
    // go back.
    EXPECT_GE(told.size(), 2u);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    // Returning false asks the reading to stop, and what was read up to then is not offered for
    // playing.
    const ReadRecording stopped = RecordingReader::read(path, [](std::int64_t, std::int64_t) { return false; });
    EXPECT_EQ(stopped.status, ReadRecording::Status::Cancelled);
    EXPECT_FALSE(stopped.playable());
}

TEST_F(RecordingFileTest, AFileThatCannotBeMadeIsSaid)
{
    RecordingWriter writer;
    // The writer does not create missing folders; it reports the failure by its return value, its
    // state and its message.
    EXPECT_FALSE(writer.start(dir.filePath(QStringLiteral("no/such/folder/x.krec")), sampleHeader(), {}, 0));
    EXPECT_EQ(writer.state(), RecordingWriter::State::Failed);
    EXPECT_TRUE(writer.message().contains(QStringLiteral("x.krec")));
}

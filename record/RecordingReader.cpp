/*
 * Opens a recording from a file or from memory, checks its header, then walks its records once to
 * build the index and settle the status. Both entry points meet in readFrom, which expects the
 * device at its start and turns back at the first header check that fails; only a decoded header
 * leads on to readRecords. Damage among the records still leaves a result that can be played up to
 * there.
 */
#include "record/RecordingReader.h"

#include "record/RecordScanner.h"
#include "record/RecordingCodec.h"
#include "record/RecordingTexts.h"

#include <QBuffer>
#include <QFile>

#include <cstring>

namespace record {

namespace {

// How often the reading says how far it is.
constexpr std::int64_t kProgressBytes = 4 * 1024 * 1024;

// Everything else keeps its default; read() and parse() fill in the path afterwards.
ReadRecording failed(ReadRecording::Status status, QString message)
{
    ReadRecording out;
    out.status = status;
    out.message = std::move(message);
    return out;
}

} // namespace

ReadRecording RecordingReader::read(const QString &path, const Progress &progress)
{
    QFile file(path);
    ReadRecording out = file.open(QIODevice::ReadOnly)
                            ? readFrom(file, path, progress, RecordingIndex::kSegmentBytes)
                            : failed(ReadRecording::Status::CannotOpen, texts::cannotOpen(path, file.errorString()));
    out.path = path;
    return out;
}

ReadRecording RecordingReader::parse(const QByteArray &bytes, const QString &path, std::int64_t segmentBytes)
{
    // QBuffer wants an array it could write to. The copy shares its data with `bytes`, so it costs
    // next to nothing.
    QByteArray kept = bytes;
    QBuffer buffer(&kept);
    buffer.open(QIODevice::ReadOnly);
    ReadRecording out = readFrom(buffer, path, {}, segmentBytes);
    out.path = path;
    if (out.playable())
        out.bytes = bytes;
    return out;
}

ReadRecording RecordingReader::readFrom(QIODevice &device, const QString &path, const Progress &progress,
                                        std::int64_t segmentBytes)
{
    using Status = ReadRecording::Status;
    // A large file of another kind is not read to find that out.
    const QByteArray prefix = device.read(codec::kHeaderPrefix);
    if (prefix.size() < qsizetype(sizeof kMagic) || std::memcmp(prefix.constData(), kMagic, sizeof kMagic) != 0)
        return failed(Status::Foreign, texts::foreignFile(path));
    // With the magic in place, a file of 8 to 13 bytes is a recording cut short, not a foreign
    // file.
    if (prefix.size() < codec::kHeaderPrefix)
        return failed(Status::BadHeader, texts::damagedHeader(path));
    const int version = codec::readU16(prefix.constData() + 8);
    // Asked before the length and the CRC, so that a later format is reported as newer even if the
    // rest of its header is laid out differently.
    if (version > kFormatVersion)
        return failed(Status::NewerVersion, texts::newerFormat(path, version));
    const std::uint32_t bodyLength = codec::readU32(prefix.constData() + 10);
    // The length is not yet covered by a checked CRC; the limit keeps a damaged one from asking
    // for a huge read.
    if (version < 1 || bodyLength > codec::kMaxHeaderBody)
        return failed(Status::BadHeader, texts::damagedHeader(path));
    const QByteArray header = prefix + device.read(qint64(bodyLength) + 2);
    const qsizetype headerEnd = codec::kHeaderPrefix + qsizetype(bodyLength);
    // The CRC runs from the file's first byte. With a body of 100 bytes headerEnd is 114, the CRC
    // lies at 114 and 115, and the first record begins at 116.
    if (header.size() < headerEnd + 2 || !codec::crcFollows(header.constData(), headerEnd))
        return failed(Status::BadHeader, texts::damagedHeader(path));
    const std::optional<RecordingHeader> decoded =
        codec::decodeHeaderBody(header.mid(codec::kHeaderPrefix, qsizetype(bodyLength)));
    // A CRC that holds does not prove that the counts and lengths inside add up to the body.
    if (!decoded)
        return failed(Status::BadHeader, texts::damagedHeader(path));

    ReadRecording out;
    out.header = *decoded;
    out.firstRecordAt = headerEnd + 2;
    readRecords(device, out, progress, segmentBytes);
    // The messages need the count and duration that readRecords has just filled in.
    if (out.status == Status::Truncated)
        out.message = texts::truncated(path, out.goodBytes, out.recordCount, out.durationMs());
    else if (out.status == Status::Damaged)
        out.message = texts::damaged(path, out.goodBytes, out.recordCount, out.durationMs());
    return out;
}

void RecordingReader::readRecords(QIODevice &device, ReadRecording &out, const Progress &progress,
                                  std::int64_t segmentBytes)
{
    using Status = ReadRecording::Status;
    RecordScanner scanner(device, out.firstRecordAt);
    RecordingIndexer indexer(out.header, segmentBytes);
    // The end of the last record sent or received. The end record does not move it, so the last
    // segment stops before that record.
    std::int64_t lastEnd = out.firstRecordAt;
    std::int64_t nextProgress = kProgressBytes;
    const std::int64_t total = device.size();
    RecordView record;
    while (scanner.next(record)) {
        if (record.direction == Direction::End) {
            out.end = EndReason(std::uint8_t(record.bytes[0]));
            // The end record is neither indexed nor counted, and nothing behind it is read.
            break;
        }
        indexer.add(record);
        ++out.recordCount;
        lastEnd = record.end();
        if (progress && lastEnd >= nextProgress) {
            // Steps on from where the reading is, not from the last mark, so two calls lie at
            // least 4 MB apart; a shorter recording makes none.
            nextProgress = lastEnd + kProgressBytes;
            if (!progress(lastEnd, total)) {
                out.status = Status::Cancelled;
                // Leaves before finish(), so a cancelled result has an empty index and is not
                // playable.
                return;
            }
        }
    }
    // Done whatever ended the loop: the exchanges ahead of a damage are to be replayed too.
    out.index = indexer.finish(lastEnd);
    if (out.end) {
        out.status = Status::Complete;
        // `record` is still the end record, as the loop broke off before another next().
        out.goodBytes = record.end();
        return;
    }
    // A recording the program never ended (it stopped, or the machine did)
    // is cut where its last second was written.
    const RecordScanner::Stopped stopped = scanner.stopped();
    // AtLimit means the device ended cleanly between two records but without an end record, which
    // counts as cut short; a failed read counts as damage.
    out.status = stopped == RecordScanner::Stopped::AtLimit || stopped == RecordScanner::Stopped::Truncated
                     ? Status::Truncated
                     : Status::Damaged;
    // Where the failing record begins, so the good part ends between two records.
    out.goodBytes = scanner.position();
}

} // namespace record

#include "record/RecordingReader.h"

#include "link/Crc16.h"
#include "record/RecordingCodec.h"
#include "record/RecordingTexts.h"

#include <QFile>

#include <cstring>

namespace record {

namespace {

bool crcOk(const char *bytes, qsizetype length)
{
    const std::uint16_t stored = codec::readU16(bytes + length);
    return Crc16(reinterpret_cast<const std::uint8_t *>(bytes), std::size_t(length)) == stored;
}

ReadRecording failed(ReadRecording::Status status, QString message)
{
    ReadRecording out;
    out.status = status;
    out.message = std::move(message);
    return out;
}

} // namespace

ReadRecording RecordingReader::read(const QString &path)
{
    ReadRecording out = readFile(path);
    out.path = path;
    return out;
}

ReadRecording RecordingReader::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(ReadRecording::Status::CannotOpen, texts::cannotOpen(path, file.errorString()));
    // A large file of another kind is not read whole to find that out.
    const QByteArray magic = file.peek(sizeof kMagic);
    if (magic.size() < qsizetype(sizeof kMagic) || std::memcmp(magic.constData(), kMagic, sizeof kMagic) != 0)
        return failed(ReadRecording::Status::Foreign, texts::foreignFile(path));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failed(ReadRecording::Status::CannotOpen, texts::cannotOpen(path, file.errorString()));
    return parse(bytes, path);
}

ReadRecording RecordingReader::parse(const QByteArray &bytes, const QString &path)
{
    using Status = ReadRecording::Status;
    if (bytes.size() < qsizetype(sizeof kMagic) || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        return failed(Status::Foreign, texts::foreignFile(path));
    if (bytes.size() < codec::kHeaderPrefix)
        return failed(Status::BadHeader, texts::damagedHeader(path));
    const int version = codec::readU16(bytes.constData() + 8);
    if (version > kFormatVersion)
        return failed(Status::NewerVersion, texts::newerFormat(path, version));
    const std::uint32_t bodyLength = codec::readU32(bytes.constData() + 10);
    const qsizetype headerEnd = codec::kHeaderPrefix + qsizetype(bodyLength);
    if (version < 1 || bodyLength > codec::kMaxHeaderBody || bytes.size() < headerEnd + 2 ||
        !crcOk(bytes.constData(), headerEnd))
        return failed(Status::BadHeader, texts::damagedHeader(path));
    const std::optional<RecordingHeader> header =
        codec::decodeHeaderBody(bytes.mid(codec::kHeaderPrefix, qsizetype(bodyLength)));
    if (!header)
        return failed(Status::BadHeader, texts::damagedHeader(path));

    ReadRecording out;
    out.path = path;
    out.header = *header;
    qsizetype at = headerEnd + 2;
    const char *data = bytes.constData();
    auto stop = [&](Status status) {
        out.status = status;
        out.goodBytes = at;
        const int count = int(out.records.size());
        out.message = status == Status::Truncated ? texts::truncated(path, at, count, out.durationMs())
                                                  : texts::damaged(path, at, count, out.durationMs());
        return out;
    };
    while (at < bytes.size()) {
        if (bytes.size() - at < codec::kRecordOverhead)
            return stop(Status::Truncated);
        const std::uint32_t offset = codec::readU32(data + at);
        const auto direction = Direction(std::uint8_t(data[at + 4]));
        const int length = codec::readU16(data + at + 5);
        if (bytes.size() - at < codec::kRecordOverhead + length)
            return stop(Status::Truncated);
        const qsizetype checked = 7 + length;
        if (!crcOk(data + at, checked) || direction > Direction::Received ||
            (!out.records.empty() && offset < out.records.back().offsetMs))
            return stop(Status::Damaged);
        QByteArray payload(data + at + 7, length);
        if (direction == Direction::End) {
            if (length != 1)
                return stop(Status::Damaged);
            out.end = EndReason(std::uint8_t(payload[0]));
            at += checked + 2;
            break;
        }
        out.records.push_back({offset, direction, std::move(payload)});
        at += checked + 2;
    }
    // A recording the program never ended (it stopped, or the machine did)
    // is cut where its last second was written.
    if (!out.end)
        return stop(Status::Truncated);
    out.goodBytes = at;
    out.status = Status::Complete;
    return out;
}

} // namespace record

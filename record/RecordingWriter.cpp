#include "record/RecordingWriter.h"

#include "record/RecordingCodec.h"
#include "record/RecordingTexts.h"

#include <QFile>

namespace record {

namespace {

// What an end record takes.
constexpr int kEndRecordSize = codec::kRecordOverhead + 1;

} // namespace

RecordingWriter::RecordingWriter()
{
    // Records that came in the last second reach the file even when the
    // line goes quiet.
    m_flushTimer.setSingleShot(true);
    m_flushTimer.setInterval(kFlushIntervalMs);
    QObject::connect(&m_flushTimer, &QTimer::timeout, [this] { flush(); });
}

RecordingWriter::~RecordingWriter()
{
    if (recording())
        stop();
}

bool RecordingWriter::start(const QString &path, const RecordingHeader &header, Limits limits, std::int64_t originMs)
{
    // Unbuffered: a failed write is seen at once, not at some later flush.
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        m_name = path;
        m_state = State::Failed;
        m_message = texts::cannotCreate(path, file->errorString());
        return false;
    }
    return start(std::move(file), path, header, limits, originMs);
}

bool RecordingWriter::start(std::unique_ptr<QIODevice> device, const QString &name, const RecordingHeader &header,
                            Limits limits, std::int64_t originMs)
{
    m_device = std::move(device);
    m_name = name;
    m_limits = limits;
    m_originMs = m_lastFlushMs = originMs;
    m_lastOffsetMs = 0;
    m_written = 0;
    m_message.clear();
    m_pending = codec::encodeHeader(header);
    m_state = State::Recording;
    if (!writeOut()) {
        m_message = texts::cannotCreate(name, m_device->errorString());
        m_state = State::Failed;
        m_device.reset();
        return false;
    }
    return true;
}

void RecordingWriter::append(Direction direction, const QByteArray &bytes, std::int64_t atMs)
{
    if (!recording() || bytes.isEmpty())
        return;
    const std::int64_t offset = std::max<std::int64_t>(atMs - m_originMs, m_lastOffsetMs);
    if (m_limits.maxDurationMs > 0 && offset > m_limits.maxDurationMs) {
        end(EndReason::TimeLimit);
        return;
    }
    // A block too long for one record goes as several: the line's bytes stay
    // whole and in order.
    for (qsizetype at = 0; at < bytes.size(); at += codec::kMaxRecordBytes) {
        const QByteArray part = bytes.mid(at, codec::kMaxRecordBytes);
        if (size() + codec::kRecordOverhead + part.size() + kEndRecordSize > m_limits.maxBytes) {
            end(EndReason::SizeLimit);
            return;
        }
        m_pending += codec::encodeRecord({std::uint32_t(offset), direction, part});
    }
    m_lastOffsetMs = offset;
    if (atMs - m_lastFlushMs >= kFlushIntervalMs) {
        m_lastFlushMs = atMs;
        flush();
    } else if (!m_flushTimer.isActive()) {
        m_flushTimer.start();
    }
}

void RecordingWriter::flush()
{
    if (recording() && !writeOut())
        fail();
}

void RecordingWriter::stop()
{
    if (recording())
        close(EndReason::Stopped);
}

// The end record goes last; false when it could not be written (the
// recording has failed then, and says why).
bool RecordingWriter::close(EndReason reason)
{
    m_pending += codec::encodeRecord({std::uint32_t(m_lastOffsetMs), Direction::End, QByteArray(1, char(reason))});
    if (!writeOut()) {
        fail();
        return false;
    }
    m_flushTimer.stop();
    m_device->close();
    m_device.reset();
    m_state = State::Ended;
    return true;
}

void RecordingWriter::end(EndReason reason)
{
    if (!close(reason))
        return;
    m_message = reason == EndReason::SizeLimit ? texts::sizeLimitReached(m_name, m_limits.maxBytes)
                                               : texts::timeLimitReached(m_name, m_limits.maxDurationMs);
    if (onEnded)
        onEnded();
}

// The file keeps what reached it; the rest, at most a second, is lost.
void RecordingWriter::fail()
{
    m_message = texts::writeFailed(m_name, m_device->errorString());
    m_flushTimer.stop();
    m_pending.clear();
    m_device->close();
    m_device.reset();
    m_state = State::Failed;
    if (onEnded)
        onEnded();
}

bool RecordingWriter::writeOut()
{
    if (m_pending.isEmpty())
        return true;
    // A short write is tried on until the device says why it stopped.
    qsizetype done = 0;
    while (done < m_pending.size()) {
        const qint64 n = m_device->write(m_pending.constData() + done, m_pending.size() - done);
        if (n <= 0)
            break;
        done += qsizetype(n);
    }
    m_written += done;
    m_pending.remove(0, done);
    return m_pending.isEmpty();
}

} // namespace record

/*
 * Walks the records of a device in order through a block of bytes that slides forward as records
 * are consumed. next() takes a record straight from the block when it is whole there and otherwise
 * calls have() to refill it. The view it returns points into that block, so its payload must be
 * used or copied before the next call. Once a stop reason is set, every later next() returns
 * false.
 */
#include "record/RecordScanner.h"

#include <QIODevice>

#include <algorithm>

namespace record {

namespace {

// Large enough for the longest record, small enough to cost nothing.
constexpr qsizetype kBlockBytes = 256 * 1024;

} // namespace

RecordScanner::RecordScanner(QIODevice &device, std::int64_t from, std::int64_t limit, Check check,
                             std::uint32_t earliestMs)
    : m_device(device)
    , m_limit(limit)
    , m_check(check)
    , m_lastMs(earliestMs)
    , m_blockAt(from)
{
    // A failed seek is only noted here; the first next() then returns false.
    if (!m_device.seek(from))
        m_stopped = Stopped::ReadFailed;
}

bool RecordScanner::stop(Stopped why)
{
    m_stopped = why;
    return false;
}

bool RecordScanner::have(qsizetype bytes)
{
    if (m_block.size() - m_pos >= bytes)
        return true;
    // Consumed bytes are dropped and m_blockAt moves by the same amount, so it stays the device
    // position of the block's first byte.
    m_block.remove(0, m_pos);
    m_blockAt += m_pos;
    m_pos = 0;
    while (m_block.size() < bytes && !m_deviceEnded) {
        qint64 wanted = std::max(kBlockBytes, bytes) - m_block.size();
        // The limit is a device position, and a negative one means none. With limit 1000,
        // m_blockAt 600 and 300 bytes held, at most 100 more are read.
        if (m_limit >= 0)
            wanted = std::min<qint64>(wanted, m_limit - (m_blockAt + m_block.size()));
        if (wanted <= 0) {
            m_deviceEnded = true;
            break;
        }
        const qsizetype had = m_block.size();
        m_block.resize(had + qsizetype(wanted));
        const qint64 got = m_device.read(m_block.data() + had, wanted);
        // Shrinks the block to what really arrived, so unfilled bytes are not taken for record
        // data; an error's negative count adds nothing.
        m_block.resize(had + std::max<qsizetype>(qsizetype(got), 0));
        if (got < 0) {
            m_stopped = Stopped::ReadFailed;
            return false;
        }
        if (got == 0)
            m_deviceEnded = true;
    }
    return m_block.size() - m_pos >= bytes;
}

bool RecordScanner::next(RecordView &record)
{
    if (m_stopped != Stopped::No)
        return false;
    // Most records lie whole in the block already.
    const char *p = m_block.constData() + m_pos;
    const qsizetype left = m_block.size() - m_pos;
    // The order matters: the length field at offset 5 may be read only once the fixed part is
    // known to be present.
    if (left < codec::kRecordOverhead || left < codec::kRecordOverhead + codec::readU16(p + 5)) {
        const auto stopHere = [this](Stopped why) {
            // have() also returns false after a read error, and that reason must not be
            // overwritten by a milder one.
            return stop(m_stopped == Stopped::ReadFailed ? Stopped::ReadFailed : why);
        };
        // Running out exactly between two records is an ordinary end; running out inside one is a
        // truncation.
        if (!have(1))
            return stopHere(Stopped::AtLimit);
        if (!have(codec::kRecordOverhead))
            return stopHere(Stopped::Truncated);
        if (!have(codec::kRecordOverhead + codec::readU16(m_block.constData() + m_pos + 5)))
            return stopHere(Stopped::Truncated);
        // Refilling can move the block's memory, so the earlier pointer is no longer valid.
        p = m_block.constData() + m_pos;
    }
    const int length = codec::readU16(p + 5);
    const std::uint32_t offsetMs = codec::readU32(p);
    const auto direction = Direction(std::uint8_t(p[4]));
    // Equal times pass but a step back does not, and the first record is held to earliestMs. These
    // tests apply even when the checksum is not checked.
    if ((m_check == Check::Crc && !codec::crcFollows(p, 7 + length)) || direction > Direction::Received ||
        offsetMs < m_lastMs || (direction == Direction::End && length != 1))
        return stop(Stopped::Damaged);
    record = {position(), offsetMs, direction, p + 7, length, codec::readU16(p + 7 + length)};
    m_lastMs = offsetMs;
    m_pos += codec::kRecordOverhead + length;
    return true;
}

} // namespace record

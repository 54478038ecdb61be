#pragma once

#include "record/Recording.h"
#include "record/RecordingCodec.h"

#include <QByteArray>

#include <cstdint>

class QIODevice;

namespace record {

// One record as it lies in the file. `bytes` points into the scanner's
// block and holds until its next call.
struct RecordView {
    std::int64_t at = 0; // the offset of its first byte in the file
    std::uint32_t offsetMs = 0;
    Direction direction = Direction::Sent;
    const char *bytes = nullptr;
    int length = 0;
    std::uint16_t crc = 0; // as the file holds it

    std::int64_t end() const { return at + codec::kRecordOverhead + length; }
    QByteArray copy() const { return QByteArray(bytes, length); }
};

// Reads the records of a recording front to back, a block of the file at a
// time: it holds one block, never the file. Each record is checked as it
// comes (its length, its direction, its time, and its CRC unless the
// caller has checked the same bytes before); the first that fails ends the
// reading there, and stopped() says why.
class RecordScanner {
public:
    enum class Check { Crc, LayoutOnly };
    enum class Stopped {
        No,         // still reading
        AtLimit,    // reached the limit (or the end of the device) between two records
        Truncated,  // the device ends inside a record
        Damaged,    // a record failed its check
        ReadFailed, // the device could not be read
    };

    // Reads from `from` up to `limit` (-1: the device's end). `earliestMs`
    // is the time the first record may not be before.
    RecordScanner(QIODevice &device, std::int64_t from, std::int64_t limit = -1, Check check = Check::Crc,
                  std::uint32_t earliestMs = 0);

    // The next record; false at the limit or at the first that fails.
    bool next(RecordView &record);
    Stopped stopped() const { return m_stopped; }
    // Where the next record begins; after a failure, where the failing one
    // begins.
    std::int64_t position() const { return m_blockAt + m_pos; }

private:
    // At least `bytes` bytes from the position on in the block, unless the
    // device (or the limit) ends first.
    bool have(qsizetype bytes);
    bool stop(Stopped why);

    QIODevice &m_device;
    std::int64_t m_limit;
    Check m_check;
    std::uint32_t m_lastMs;
    QByteArray m_block;
    std::int64_t m_blockAt; // the file offset of m_block's first byte
    qsizetype m_pos = 0;
    bool m_deviceEnded = false;
    Stopped m_stopped = Stopped::No;
};

} // namespace record

#pragma once

#include "record/Recording.h"

#include <QByteArray>

#include <optional>

namespace record {

// The bytes of a recording's parts, little-endian, each part closed by its
// CRC-16 so that a damaged byte is found where it is.
namespace codec {

// The per-record overhead: time, direction, length, CRC.
inline constexpr int kRecordOverhead = 4 + 1 + 2 + 2;
// The most bytes one record carries (the length field's range).
inline constexpr int kMaxRecordBytes = 0xFFFF;
// A header larger than this is no header of ours.
inline constexpr std::uint32_t kMaxHeaderBody = 64 * 1024;
// Magic, version, body length.
inline constexpr int kHeaderPrefix = 8 + 2 + 4;

QByteArray encodeHeader(const RecordingHeader &header);
QByteArray encodeRecord(const Record &record);

// Reads a header body (what follows the prefix, without the CRC).
std::optional<RecordingHeader> decodeHeaderBody(const QByteArray &body);

// CRC-16/MODBUS, the same as the line's (link/Crc16.h).
std::uint16_t crc16(const char *bytes, qsizetype length);
// The `length` bytes are followed by their CRC, low byte first.
bool crcFollows(const char *bytes, qsizetype length);

inline std::uint16_t readU16(const char *p) { return std::uint16_t(std::uint8_t(p[0]) | (std::uint8_t(p[1]) << 8)); }
inline std::uint32_t readU32(const char *p)
{
    return std::uint32_t(readU16(p)) | (std::uint32_t(readU16(p + 2)) << 16);
}

} // namespace codec
} // namespace record

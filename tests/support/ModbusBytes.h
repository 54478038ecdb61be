#pragma once

// Hand-made Modbus frames for tests that feed the program bytes directly.

#include "link/Crc16.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <initializer_list>

namespace modbus_bytes {

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// The frame with its CRC appended, low byte first.
inline QByteArray withCrc(QByteArray frame)
{
    const std::uint16_t crc =
        Crc16(reinterpret_cast<const std::uint8_t *>(frame.constData()), std::size_t(frame.size()));
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

// A read reply (0x03 or 0x04) carrying the registers, high byte first.
inline QByteArray readReply(int address, int function, const QList<int> &registers)
{
    QByteArray frame = bytes({address, function, int(2 * registers.size())});
    for (int r : registers) {
        frame.append(char((r >> 8) & 0xFF));
        frame.append(char(r & 0xFF));
    }
    return withCrc(frame);
}

// `count` registers of the values first, first + 1, ...
inline QList<int> counting(int count, int first = 1)
{
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out.append(first + i);
    return out;
}

} // namespace modbus_bytes

#pragma once

// Request frames and reply decoding for the simulated curtain's tests.

#include "sim/ModbusSlave.h"

#include <QBitArray>
#include <QByteArray>
#include <QList>

#include <initializer_list>
#include <utility>

namespace simtest {

inline void appendWord(QByteArray &out, int value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

inline QByteArray readRequest(int address, int function, int start, int count)
{
    QByteArray body;
    body.append(static_cast<char>(address));
    body.append(static_cast<char>(function));
    appendWord(body, start);
    appendWord(body, count);
    return sim::ModbusSlave::withCrc(body);
}

inline QByteArray writeRequest(int address, int start, const QList<quint16> &values)
{
    QByteArray body;
    body.append(static_cast<char>(address));
    body.append(static_cast<char>(0x10));
    appendWord(body, start);
    appendWord(body, static_cast<int>(values.size()));
    body.append(static_cast<char>(2 * values.size()));
    for (quint16 v : values)
        appendWord(body, v);
    return sim::ModbusSlave::withCrc(body);
}

// The registers of a read reply.
inline QList<quint16> replyRegisters(const QByteArray &reply)
{
    QList<quint16> values;
    const int count = static_cast<quint8>(reply.at(2)) / 2;
    for (int k = 0; k < count; ++k)
        values.append(static_cast<quint16>((static_cast<quint8>(reply.at(3 + 2 * k)) << 8) |
                                           static_cast<quint8>(reply.at(4 + 2 * k))));
    return values;
}

// A beam set of the given size with the listed beam indexes set; a pair
// {first, last} sets a range.
inline QBitArray beams(int size, std::initializer_list<std::pair<int, int>> ranges)
{
    QBitArray bits(size);
    for (const auto &[first, last] : ranges)
        for (int i = first; i <= last; ++i)
            bits.setBit(i);
    return bits;
}

} // namespace simtest

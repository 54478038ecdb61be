/*
 * Repacks one address-and-PDU byte run between RTU and MBAP framing, keeping no state; rtuFromMbap
 * ignores the header's length, so its input must already be cut to one frame.
 */
#include "link/MbapFrame.h"

#include "link/Crc16.h"

#include <algorithm>

namespace modbus {

namespace {

std::uint16_t wordAt(const QByteArray &bytes, int index)
{
    // Without the casts a signed char of 0x80 or more would sign-extend and overwrite the high
    // byte.
    return std::uint16_t((std::uint8_t(bytes[index]) << 8) | std::uint8_t(bytes[index + 1]));
}

void putWord(QByteArray &frame, int value)
{
    frame.append(char((value >> 8) & 0xFF));
    frame.append(char(value & 0xFF));
}

} // namespace

std::optional<MbapHeader> readMbapHeader(const QByteArray &bytes)
{
    if (bytes.size() < MbapHeader::kSize)
        return std::nullopt;
    return MbapHeader{wordAt(bytes, 0), wordAt(bytes, 2), wordAt(bytes, 4), std::uint8_t(bytes[6])};
}

QByteArray mbapFromRtu(const QByteArray &rtu, std::uint16_t transactionId)
{
    // Address and PDU, without the two CRC bytes.
    const QByteArray unitAndPdu = rtu.left(std::max<qsizetype>(rtu.size() - 2, 0));
    QByteArray frame;
    frame.reserve(6 + unitAndPdu.size());
    putWord(frame, transactionId);
    putWord(frame, 0);
    // Counts the unit id too: an 8-byte RTU read request gives 6 here and a 12-byte frame.
    putWord(frame, int(unitAndPdu.size()));
    frame.append(unitAndPdu);
    return frame;
}

QByteArray rtuFromMbap(const QByteArray &mbap)
{
    if (mbap.size() < MbapHeader::kSize + 1)
        return {};
    QByteArray rtu = mbap.mid(MbapHeader::kSize - 1);
    const std::uint16_t crc = Crc16(reinterpret_cast<const std::uint8_t *>(rtu.constData()), std::size_t(rtu.size()));
    // Low byte first, unlike the header's words.
    rtu.append(char(crc & 0xFF));
    rtu.append(char(crc >> 8));
    return rtu;
}

} // namespace modbus

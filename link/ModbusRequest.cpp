/*
 * Builds the byte frames of read and write requests and keeps the request's own fields beside them
 * for judging the reply. A frame is made in order: header, any values, then the CRC over
 * everything before it. A gateway request is derived from a finished one by reframing its bytes.
 */
#include "link/ModbusRequest.h"

#include "link/Crc16.h"

namespace modbus {

namespace {

// Only the low 16 bits go out, so -2 is sent as FF FE.
void putWord(QByteArray &frame, int value)
{
    frame.append(char((value >> 8) & 0xFF));
    frame.append(char(value & 0xFF));
}

QByteArray header(int address, int function, int start, int count)
{
    QByteArray frame;
    frame.append(char(address & 0xFF));
    frame.append(char(function & 0xFF));
    putWord(frame, start);
    putWord(frame, count);
    return frame;
}

} // namespace

Request Request::read(int address, int function, int start, int count)
{
    Request r{std::uint8_t(address), std::uint8_t(function), std::uint16_t(start), std::uint16_t(count), {}};
    r.frame = header(address, function, start, count);
    appendCrc(r.frame);
    return r;
}

Request Request::write(int address, int start, const std::int32_t *values, int count)
{
    Request r{std::uint8_t(address), kWriteMultiple, std::uint16_t(start), std::uint16_t(count), {}};
    r.frame = header(address, kWriteMultiple, start, count);
    // This field is one byte, so 2 * count fits only up to 127 registers.
    r.frame.append(char(2 * count));
    for (int i = 0; i < count; ++i)
        putWord(r.frame, values[i]);
    appendCrc(r.frame);
    return r;
}

Request Request::forGateway(std::uint16_t id) const
{
    Request r = *this;
    r.framing = Framing::Mbap;
    r.transactionId = id;
    // A request already in MBAP form is unwrapped first, so it never gets two headers.
    r.frame = mbapFromRtu(framing == Framing::Mbap ? rtuFromMbap(frame) : frame, id);
    return r;
}

void appendCrc(QByteArray &frame)
{
    const std::uint16_t crc =
        Crc16(reinterpret_cast<const std::uint8_t *>(frame.constData()), std::size_t(frame.size()));
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

bool crcMatches(const QByteArray &frame, int length)
{
    // With length 6 the frame needs 8 bytes; this must precede the indexing below.
    if (length < 0 || length + 2 > frame.size())
        return false;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(frame.constData());
    const std::uint16_t crc = Crc16(bytes, std::size_t(length));
    return bytes[length] == (crc & 0xFF) && bytes[length + 1] == (crc >> 8);
}

} // namespace modbus

/*
 * Answers Modbus RTU requests from a Curtain's registers. respond() checks the CRC and the
 * address, passes the frame by function code to readReply() or writeReply(), and these turn a
 * refusal by the curtain into an exception frame. requestLength() and replyLength() work on a
 * buffer that may hold only the start of a frame, so a byte stream can be cut into frames first.
 * Nothing is kept between calls; the state is the curtain's.
 */
#include "sim/ModbusSlave.h"

#include "link/Crc16.h"
#include "sim/Curtain.h"

namespace sim {

namespace {

// Registers travel high byte first: 0x12 0x34 is 0x1234. The casts keep bytes from 0x80 up from
// being sign-extended. The caller makes sure that at + 1 lies inside the frame.
int word(const QByteArray &frame, int at)
{
    return (static_cast<quint8>(frame.at(at)) << 8) | static_cast<quint8>(frame.at(at + 1));
}

void appendWord(QByteArray &out, int value)
{
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

} // namespace

QByteArray ModbusSlave::withCrc(const QByteArray &body)
{
    const quint16 crc = Crc16(reinterpret_cast<const std::uint8_t *>(body.constData()), body.size());
    QByteArray frame = body;
    frame.append(static_cast<char>(crc & 0xFF));
    frame.append(static_cast<char>(crc >> 8));
    return frame;
}

bool ModbusSlave::crcValid(const QByteArray &frame)
{
    // Address, function and CRC make four bytes at least, so after this test respond() may read
    // bytes 0 and 1.
    return frame.size() >= 4 && withCrc(frame.left(frame.size() - 2)) == frame;
}

bool ModbusSlave::addressedTo(const QByteArray &frame, int address)
{
    return address != 0 && crcValid(frame) && static_cast<quint8>(frame.at(0)) == address;
}

QByteArray ModbusSlave::exceptionReply(const QByteArray &request, quint8 code)
{
    QByteArray body;
    body.append(request.at(0));
    // The top bit marks an exception: 0x03 is refused as 0x83. replyLength() tests the same bit.
    body.append(static_cast<char>(static_cast<quint8>(request.at(1)) | 0x80));
    body.append(static_cast<char>(code));
    return withCrc(body);
}

int ModbusSlave::requestLength(const QByteArray &buffer)
{
    if (buffer.size() < 2)
        return 0;
    switch (static_cast<quint8>(buffer.at(1))) {
    case 0x03:
    case 0x04: return 8;
    // The byte count is byte 6, so seven bytes must be there. Two registers give a count of 4 and
    // a frame of 13.
    case 0x10: return buffer.size() < 7 ? 0 : 9 + static_cast<quint8>(buffer.at(6));
    default: return -1;
    }
}

int ModbusSlave::replyLength(const QByteArray &buffer)
{
    if (buffer.size() < 2)
        return 0;
    const quint8 function = static_cast<quint8>(buffer.at(1));
    if (function & 0x80)
        return 5;
    switch (function) {
    case 0x03:
    case 0x04: return buffer.size() < 3 ? 0 : 5 + static_cast<quint8>(buffer.at(2));
    case 0x10: return 8;
    default: return -1;
    }
}

std::optional<QByteArray> ModbusSlave::respond(Curtain &curtain, const QByteArray &frame)
{
    if (!crcValid(frame))
        return std::nullopt;
    const int address = static_cast<quint8>(frame.at(0));
    const bool broadcast = address == 0;
    if (!broadcast && address != curtain.line().address)
        return std::nullopt;

    QByteArray reply;
    switch (static_cast<quint8>(frame.at(1))) {
    case 0x03:
    case 0x04:
        if (broadcast) // nobody may answer a broadcast, so reads make no sense
            return std::nullopt;
        reply = readReply(curtain, frame);
        break;
    case 0x10: reply = writeReply(curtain, frame); break;
    default: reply = exceptionReply(frame, IllegalFunction); break;
    }
    // A broadcast write has been carried out by now; only its reply, even an exception, is
    // dropped.
    if (broadcast)
        return std::nullopt;
    return reply;
}

QByteArray ModbusSlave::readReply(Curtain &curtain, const QByteArray &frame)
{
    if (frame.size() != 8)
        return exceptionReply(frame, IllegalValue);
    const int start = word(frame, 2);
    const int count = word(frame, 4);
    // 125 registers make a reply of 5 + 250 = 255 bytes, within the 256 an RTU frame may have.
    if (count < 1 || count > 125)
        return exceptionReply(frame, IllegalValue);
    const RegisterKind kind = frame.at(1) == 0x03 ? RegisterKind::Holding : RegisterKind::Input;
    QList<quint16> values;
    if (const quint8 code = curtain.read(kind, start, count, &values))
        return exceptionReply(frame, code);

    QByteArray body = frame.left(2);
    body.append(static_cast<char>(2 * count));
    for (quint16 v : values)
        appendWord(body, v);
    return withCrc(body);
}

QByteArray ModbusSlave::writeReply(Curtain &curtain, const QByteArray &frame)
{
    if (frame.size() < 9)
        return exceptionReply(frame, IllegalValue);
    const int start = word(frame, 2);
    const int count = word(frame, 4);
    const int byteCount = static_cast<quint8>(frame.at(6));
    // Both counts must agree with each other and with the real frame size, so the loop below
    // cannot read past the data.
    if (count < 1 || count > 123 || byteCount != 2 * count || frame.size() != 9 + byteCount)
        return exceptionReply(frame, IllegalValue);
    QList<quint16> values;
    for (int k = 0; k < count; ++k)
        values.append(static_cast<quint16>(word(frame, 7 + 2 * k)));
    if (const quint8 code = curtain.write(start, values))
        return exceptionReply(frame, code);
    // The acknowledgement repeats address, function, start and count: 6 bytes and the CRC.
    return withCrc(frame.left(6));
}

} // namespace sim

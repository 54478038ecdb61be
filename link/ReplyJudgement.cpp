/*
 * Judges a received frame against the request in flight and returns one verdict. The presence of a
 * request and the address come first, then the function byte picks the check for an exception, a
 * read or a write. Those three test the CRC before comparing further, so their Mismatch means an
 * intact frame that answers something else.
 */
#include "link/ReplyJudgement.h"

namespace modbus {

namespace {

// Bytes past the end read as 0, so short frames can be examined; crcMatches then refuses them.
std::uint8_t byteAt(const QByteArray &frame, int index) { return index < frame.size() ? std::uint8_t(frame[index]) : 0; }

int wordAt(const QByteArray &frame, int index) { return (byteAt(frame, index) << 8) | byteAt(frame, index + 1); }

Judgement exceptionReply(const Request &request, const QByteArray &frame, std::uint8_t function)
{
    if (!crcMatches(frame, 3))
        return {Verdict::CrcError, function, 0};
    // A request with 0x03 is refused with 0x83; 0x84 would be a Mismatch.
    if (function != (request.function | kExceptionBit))
        return {Verdict::Mismatch, function, 0};
    return {Verdict::ExceptionReply, function, byteAt(frame, 2)};
}

Judgement readReply(const Request &request, const QByteArray &frame, std::uint8_t function)
{
    const int byteCount = byteAt(frame, 2);
    // The frame's own byte count places the CRC. An intact reply with 4 data bytes to a request
    // for 3 registers is thus a LengthError, not a CrcError.
    if (!crcMatches(frame, 3 + byteCount))
        return {Verdict::CrcError, function, 0};
    if (function != request.function)
        return {Verdict::Mismatch, function, 0};
    if (byteCount != 2 * request.count)
        return {Verdict::LengthError, function, 0};
    return {Verdict::ReadReply, function, 0};
}

Judgement writeAck(const Request &request, const QByteArray &frame, std::uint8_t function)
{
    if (!crcMatches(frame, 6))
        return {Verdict::CrcError, function, 0};
    if (request.function != kWriteMultiple || wordAt(frame, 2) != request.start || wordAt(frame, 4) != request.count)
        return {Verdict::Mismatch, function, 0};
    return {Verdict::WriteAck, function, 0};
}

} // namespace

Judgement judgeReply(const Request *inFlight, const QByteArray &frame)
{
    const std::uint8_t function = byteAt(frame, 1);
    if (!inFlight)
        return {Verdict::NoRequest, function, 0};
    if (byteAt(frame, 0) != inFlight->address)
        return {Verdict::WrongAddress, function, 0};
    if (function & kExceptionBit)
        return exceptionReply(*inFlight, frame, function);
    switch (function) {
    case kReadHolding:
    case kReadInput: return readReply(*inFlight, frame, function);
    case kWriteMultiple: return writeAck(*inFlight, frame, function);
    default: return {Verdict::UnknownFunction, function, 0};
    }
}

} // namespace modbus

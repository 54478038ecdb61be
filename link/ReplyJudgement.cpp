/*
 * Sorts a received frame into a verdict by comparing it with the request in flight. MBAP frames
 * have their header checked, are turned into RTU form and then take the same path as serial ones.
 * That path picks the layout from the frame's function byte, and each layout checks its CRC before
 * comparing contents.
 */
#include "link/ReplyJudgement.h"

#include <optional>

namespace modbus {

namespace {

std::uint8_t byteAt(const QByteArray &frame, int index)
{
    // Zero past the end lets short frames be read before their length is known; the CRC check then
    // rejects them.
    return index < frame.size() ? std::uint8_t(frame[index]) : 0;
}

int wordAt(const QByteArray &frame, int index) { return (byteAt(frame, index) << 8) | byteAt(frame, index + 1); }

Judgement exceptionReply(const Request &request, const QByteArray &frame, std::uint8_t function)
{
    // An exception is address, function and code, so its CRC sits at bytes 3 and 4.
    if (!crcMatches(frame, 3))
        return {Verdict::CrcError, function, 0};
    // A request with function 0x03 is refused with 0x83.
    if (function != (request.function | kExceptionBit))
        return {Verdict::Mismatch, function, 0};
    return {Verdict::ExceptionReply, function, byteAt(frame, 2)};
}

Judgement readReply(const Request &request, const QByteArray &frame, std::uint8_t function)
{
    const int byteCount = byteAt(frame, 2);
    // The frame's own count places the CRC: for 2 registers byteCount is 4 and the CRC is at bytes
    // 7 and 8. A wrong count therefore usually shows up as a CRC error.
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
    // The acknowledgement echoes start at bytes 2 and 3 and count at 4 and 5.
    if (request.function != kWriteMultiple || wordAt(frame, 2) != request.start || wordAt(frame, 4) != request.count)
        return {Verdict::Mismatch, function, 0};
    return {Verdict::WriteAck, function, 0};
}

Judgement judgeRtu(const Request &request, const QByteArray &frame);

// The header first, then the PDU as an RTU frame would carry it (its CRC
// made here: TCP has checked the bytes already).
Judgement judgeMbap(const Request &request, const QByteArray &frame)
{
    const std::uint8_t function = byteAt(frame, MbapHeader::kSize);
    const std::optional<MbapHeader> header = readMbapHeader(frame);
    // The header is tested for presence first, since the later conditions dereference it.
    if (!header || frame.size() < MbapHeader::kSize + 1 || header->protocolId != 0 ||
        header->frameLength() != frame.size())
        return {Verdict::HeaderError, function, 0};
    // A late answer to an earlier request stops here, before its contents could pass for the
    // current one's.
    if (header->transactionId != request.transactionId)
        return {Verdict::WrongTransaction, function, 0};
    Judgement judgement = judgeRtu(request, rtuFromMbap(frame));
    // The CRC covers exactly the PDU the header measured: where it fails,
    // the PDU's own layout (a read's byte count) does not fit that length.
    if (judgement.verdict == Verdict::CrcError)
        judgement.verdict = Verdict::LengthError;
    // Other exception codes stay ExceptionReply, as the device's own refusal.
    if (judgement.verdict == Verdict::ExceptionReply &&
        (judgement.exceptionCode == kGatewayPathUnavailable || judgement.exceptionCode == kGatewayTargetFailed))
        judgement.verdict = Verdict::GatewayFailure;
    return judgement;
}

Judgement judgeRtu(const Request &request, const QByteArray &frame)
{
    const std::uint8_t function = byteAt(frame, 1);
    const Request *inFlight = &request;
    if (byteAt(frame, 0) != inFlight->address)
        return {Verdict::WrongAddress, function, 0};
    // Tested before the switch, where 0x83 would fall to UnknownFunction.
    if (function & kExceptionBit)
        return exceptionReply(*inFlight, frame, function);
    switch (function) {
    case kReadHolding:
    case kReadInput: return readReply(*inFlight, frame, function);
    case kWriteMultiple: return writeAck(*inFlight, frame, function);
    default: return {Verdict::UnknownFunction, function, 0};
    }
}

} // namespace

Judgement judgeReply(const Request *inFlight, const QByteArray &frame)
{
    // Without a request the framing is unknown, so byte 1 is reported as the function.
    if (!inFlight)
        return {Verdict::NoRequest, byteAt(frame, 1), 0};
    return inFlight->framing == Framing::Mbap ? judgeMbap(*inFlight, frame) : judgeRtu(*inFlight, frame);
}

} // namespace modbus

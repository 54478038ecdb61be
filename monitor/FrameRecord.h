#pragma once

#include "link/ReplyJudgement.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace monitor {

// Which way a record went.
enum class Direction : std::uint8_t {
    Sent,     // a request handed to the port
    NotSent,  // a request the port did not take
    Received, // a frame taken off the line
    Missing,  // the reply window of a request closed with no answer
};

// What a record is, for the filter and the counters.
enum class FrameKind : std::uint8_t {
    ReadRequest,
    WriteRequest,
    ReadReply,
    WriteAck,
    Exception,
    CrcError,
    WrongAddress,
    Mismatch, // well formed but not the answer: another request, a wrong length, an unknown function, none awaited
    Timeout,
    NotSent,
};

// Failures stand out in the list and are counted apart.
constexpr bool isFailure(FrameKind kind)
{
    return kind != FrameKind::ReadRequest && kind != FrameKind::WriteRequest && kind != FrameKind::ReadReply &&
           kind != FrameKind::WriteAck;
}

// One row of the bus monitor as recorded; its texts are made only when it is
// shown or saved (FrameDecoder).
struct FrameRecord {
    std::uint64_t seq = 0;         // counts from 0 for the life of the store
    std::int64_t wallMs = 0;       // milliseconds since the epoch
    std::int64_t roundTripUs = -1; // replies that answer, and time-outs; -1 none
    Direction direction = Direction::Sent;
    FrameKind kind = FrameKind::ReadRequest;
    modbus::Verdict verdict = modbus::Verdict::NoRequest; // received frames
    std::uint8_t exceptionCode = 0;
    // The request the record is about: the one sent, or the one awaited when
    // a frame came (hasRequest false when none was).
    bool hasRequest = false;
    std::uint8_t requestAddress = 0;
    std::uint8_t requestFunction = 0;
    std::uint16_t requestStart = 0;
    std::uint16_t requestCount = 0;
    // How the bytes are framed: RTU, or MBAP to and from a gateway (as the
    // request was; a frame no request awaited is taken for RTU).
    modbus::Framing framing = modbus::Framing::Rtu;
    std::uint16_t transactionId = 0; // of the request, for MBAP
    QByteArray bytes;                // exactly the bytes on the line (none for a time-out)
    QString reason;                  // the port's text, for a request not sent
};

} // namespace monitor

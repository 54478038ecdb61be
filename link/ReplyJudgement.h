#pragma once

#include "link/ModbusRequest.h"

#include <QByteArray>

#include <cstdint>

namespace modbus {

// What a frame taken off the line is, measured against the request that was
// in flight when it came.
enum class Verdict {
    NoRequest,       // nothing was awaited
    WrongAddress,    // from another device than the one asked
    CrcError,        // damaged on the line
    Mismatch,        // well formed, but it answers another request
    LengthError,     // a read reply whose byte count is not twice the registers asked for
    UnknownFunction, // a function code this master never uses
    ExceptionReply,  // the device refused the request
    ReadReply,       // the registers asked for
    WriteAck,        // the acknowledgement of the write in flight
    // Only from a Modbus TCP gateway:
    HeaderError,      // an MBAP header with another protocol id, or whose length is not the frame's
    WrongTransaction, // the answer to another (an earlier) request
    GatewayFailure,   // the gateway did not reach the curtain (exception 0x0A or 0x0B)
};

// The two exceptions a gateway answers with itself.
constexpr std::uint8_t kGatewayPathUnavailable = 0x0A;
constexpr std::uint8_t kGatewayTargetFailed = 0x0B;

struct Judgement {
    Verdict verdict = Verdict::NoRequest;
    std::uint8_t function = 0;      // the frame's function byte
    std::uint8_t exceptionCode = 0; // for ExceptionReply and GatewayFailure

    // The verdicts that answer the request and end its transaction.
    bool answersRequest() const
    {
        return verdict == Verdict::ReadReply || verdict == Verdict::WriteAck || verdict == Verdict::ExceptionReply ||
               verdict == Verdict::GatewayFailure;
    }
};

// Judges a frame of at least one byte. The checks run in a fixed order:
// a request in flight, the address it went to, then by the frame's own
// function code its CRC at the place the frame's layout gives, then whether
// it answers that request: the same function (or the same with 0x80 for an
// exception), a read's byte count equal to twice the registers asked for,
// a write's echo of the start register and count. Bytes behind a reply's CRC
// are ignored.
//
// A request framed for a gateway is answered by an MBAP frame: its header
// comes first (protocol id 0, a length field equal to what follows it, the
// request's transaction id, its unit id), then the PDU is judged as above;
// exceptions 0x0A and 0x0B are the gateway's own.
Judgement judgeReply(const Request *inFlight, const QByteArray &frame);

} // namespace modbus

#pragma once

#include "link/ModbusRequest.h"
#include "link/ReplyJudgement.h"

namespace modbus {

// Whoever times the line byte by byte (the line check): told by the line's
// owner as things happen, every time on the port's line clock in µs. Set
// only while someone measures; calls must be quick.
class LineTimingObserver {
public:
    // The request was written at `writtenUs`; its last byte leaves the wire
    // at `endUs` (the same time where the port carries no line time).
    virtual void requestWritten(const Request &request, long long writtenUs, long long endUs) = 0;
    // A chunk of `bytes` bytes came from the port at `atUs`.
    virtual void chunkArrived(long long atUs, int bytes) = 0;
    // The request's own bytes came back ahead of its reply.
    virtual void echoDropped() = 0;
    // A frame was taken off the line and judged.
    virtual void frameJudged(const Judgement &judgement) = 0;
    // The request's reply window closed with no answer.
    virtual void replyMissed() = 0;

protected:
    ~LineTimingObserver() = default;
};

} // namespace modbus

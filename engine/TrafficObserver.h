#pragma once

#include "link/ModbusRequest.h"
#include "link/ReplyJudgement.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

namespace engine {

// When something happened on the line: the wall clock (for the user, in
// milliseconds since the epoch) and a monotonic clock (for round trips, in
// microseconds).
struct TrafficTime {
    std::int64_t wallMs = 0;
    std::int64_t monotonicUs = 0;
};

// The program's clocks; tests give the engine their own.
using TrafficClock = std::function<TrafficTime()>;
TrafficTime realTrafficTime();

// Whoever watches the line's traffic as it happens (the bus monitor): told
// by the engine from the line owner's own reports, never from the log. Set
// on the engine only while someone watches; with none set, the engine only
// tests a null pointer. Calls come on the engine's thread inside its tick, so
// an observer must be quick: record, and draw later.
class TrafficObserver {
public:
    // The request was handed to the port whole.
    virtual void requestSent(const TrafficTime &at, const modbus::Request &request) = 0;
    // The request did not reach the line; `reason` is the port's text.
    virtual void requestNotSent(const TrafficTime &at, const modbus::Request &request, const QString &reason) = 0;
    // A frame taken off the line, judged against `inFlight` (the request
    // awaited when it came, or nullptr). `roundTripUs` is the time since that
    // request was sent, or -1 when none was awaited.
    virtual void frameReceived(const TrafficTime &at, const QByteArray &frame, const modbus::Judgement &judgement,
                               const modbus::Request *inFlight, std::int64_t roundTripUs) = 0;
    // The reply window of `request` closed with no answer, `waitedUs` after
    // it was sent.
    virtual void replyMissing(const TrafficTime &at, const modbus::Request &request, std::int64_t waitedUs) = 0;

protected:
    ~TrafficObserver() = default;
};

} // namespace engine

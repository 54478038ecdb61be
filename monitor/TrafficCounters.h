#pragma once

#include "monitor/FrameRecord.h"

#include <cstdint>

namespace monitor {

// The counters at the foot of the bus monitor: frames each way, each kind
// of failure, and the round trip of the replies that answered.
struct TrafficCounters {
    std::int64_t sent = 0;
    std::int64_t received = 0;
    std::int64_t notSent = 0;
    std::int64_t crcErrors = 0;
    std::int64_t wrongAddress = 0;
    std::int64_t mismatches = 0;
    std::int64_t timeouts = 0;
    std::int64_t exceptions = 0;
    std::int64_t roundTrips = 0;
    std::int64_t roundTripSumUs = 0;
    std::int64_t roundTripMaxUs = 0;

    // One fault an exchange: a request whose bad reply was dropped ends
    // with the time-out of its reply window too, and that time-out is the
    // same fault, counted once under the reply's kind.
    void count(const FrameRecord &record);
    // Mean round trip in milliseconds; 0 before the first.
    double meanRoundTripMs() const { return roundTrips ? double(roundTripSumUs) / double(roundTrips) / 1000.0 : 0.0; }
    double worstRoundTripMs() const { return double(roundTripMaxUs) / 1000.0; }

private:
    bool m_badReplySinceSent = false;
};

} // namespace monitor

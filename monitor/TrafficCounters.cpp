/*
 * Tallies one record at a time, by direction first and then, for received frames only, by kind.
 */
#include "monitor/TrafficCounters.h"

#include <algorithm>

namespace monitor {

void TrafficCounters::count(const FrameRecord &record)
{
    switch (record.direction) {
    case Direction::Sent: ++sent; return;
    case Direction::NotSent: ++notSent; return;
    case Direction::Missing: ++timeouts; return;
    case Direction::Received: ++received; break;
    }
    switch (record.kind) {
    case FrameKind::CrcError: ++crcErrors; break;
    case FrameKind::WrongAddress: ++wrongAddress; break;
    case FrameKind::Mismatch: ++mismatches; break;
    // An exception still answers its request, so it falls through and its round trip is counted
    // too.
    case FrameKind::Exception: ++exceptions; [[fallthrough]];
    case FrameKind::ReadReply:
    case FrameKind::WriteAck:
        // -1 stands for no round trip and would pull the sum down.
        if (record.roundTripUs >= 0) {
            ++roundTrips;
            roundTripSumUs += record.roundTripUs;
            roundTripMaxUs = std::max(roundTripMaxUs, record.roundTripUs);
        }
        break;
    default: break;
    }
}

} // namespace monitor

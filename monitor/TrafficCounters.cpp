/*
 * Sorts each record by its direction first, which settles all but received frames, then a received
 * frame by its kind. A flag kept between calls ties a dropped reply to the missing reply that
 * follows, so records must come in line order.
 */
#include "monitor/TrafficCounters.h"

#include <algorithm>

namespace monitor {

void TrafficCounters::count(const FrameRecord &record)
{
    switch (record.direction) {
    case Direction::Sent:
        ++sent;
        m_badReplySinceSent = false;
        return;
    case Direction::NotSent: ++notSent; return;
    case Direction::Missing:
        // Sent, CrcError, Missing thus gives one crcErrors and no timeouts; Sent, Missing gives
        // one time-out.
        if (!m_badReplySinceSent)
            ++timeouts;
        m_badReplySinceSent = false;
        return;
    case Direction::Received: ++received; break;
    }
    // A dropped reply to the request awaited; a frame that came with none
    // awaited is no exchange's.
    const bool dropped = record.kind == FrameKind::CrcError || record.kind == FrameKind::WrongAddress ||
                         record.kind == FrameKind::Mismatch;
    if (dropped && record.hasRequest)
        m_badReplySinceSent = true;
    switch (record.kind) {
    case FrameKind::CrcError: ++crcErrors; break;
    case FrameKind::WrongAddress: ++wrongAddress; break;
    case FrameKind::Mismatch: ++mismatches; break;
    case FrameKind::Exception: ++exceptions; [[fallthrough]];
    case FrameKind::ReadReply:
    case FrameKind::WriteAck:
        // A negative time stays out of the mean; an exception reply counts as an answer.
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

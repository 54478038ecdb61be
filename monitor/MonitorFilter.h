/*
 * Decides from a record's kind alone whether a row is shown. The filters overlap: a CRC error
 * passes All, Failures and CrcErrors.
 */
#pragma once

#include "monitor/FrameRecord.h"

namespace monitor {

// The bus monitor's filter by kind, in the order of BusMonitorTexts::kFilters.
enum class MonitorFilter : int {
    All,
    Reads,
    Writes,
    Failures,
    Exceptions,
    CrcErrors,
    WrongAddress,
    Mismatches,
    Timeouts
};
// Must grow with the enumerators above; the compiler does not check it.
constexpr int kFilterCount = 9;

constexpr bool passes(MonitorFilter filter, const FrameRecord &r)
{
    switch (filter) {
    case MonitorFilter::All: return true;
    case MonitorFilter::Reads: return r.kind == FrameKind::ReadRequest || r.kind == FrameKind::ReadReply;
    case MonitorFilter::Writes: return r.kind == FrameKind::WriteRequest || r.kind == FrameKind::WriteAck;
    case MonitorFilter::Failures: return isFailure(r.kind);
    case MonitorFilter::Exceptions: return r.kind == FrameKind::Exception;
    case MonitorFilter::CrcErrors: return r.kind == FrameKind::CrcError;
    case MonitorFilter::WrongAddress: return r.kind == FrameKind::WrongAddress;
    case MonitorFilter::Mismatches: return r.kind == FrameKind::Mismatch;
    // A request the port did not take has no filter of its own and is listed with the time-outs.
    case MonitorFilter::Timeouts: return r.kind == FrameKind::Timeout || r.kind == FrameKind::NotSent;
    }
    // Reached only by a number cast to the enum that names no filter; it hides nothing.
    return true;
}

} // namespace monitor

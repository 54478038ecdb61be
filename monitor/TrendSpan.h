#pragma once

#include "monitor/TrendBuffer.h"

#include <cstdint>

namespace monitor {

// A value's lowest, highest and mean reading between two times (both
// included), from the trend's points: a point thinned from several replies
// counts as that many readings at the middle of its range, so the mean is
// exact where the points are not thinned (the newest half of the buffer).
struct TrendSpan {
    int readings = 0; // 0: no reading of the value between the times
    double min = 0;
    double max = 0;
    double mean = 0;

    static TrendSpan of(const TrendBuffer &buffer, int channel, std::int64_t fromMs, std::int64_t untilMs);
};

} // namespace monitor

/*
 * Folds the points between two times, given in either order, into one range and a mean weighted by
 * replies.
 */
#include "monitor/TrendSpan.h"

#include <algorithm>
#include <cmath>

namespace monitor {

TrendSpan TrendSpan::of(const TrendBuffer &buffer, int channel, std::int64_t fromMs, std::int64_t untilMs)
{
    if (untilMs < fromMs)
        std::swap(fromMs, untilMs);
    TrendSpan s;
    double sum = 0;
    for (int i = buffer.firstAtOrAfter(fromMs); i < buffer.size(); ++i) {
        const TrendBuffer::Point &p = buffer.at(i);
        if (p.firstMs > untilMs)
            break;
        const float low = p.low[std::size_t(channel)], high = p.high[std::size_t(channel)];
        // A thinned point that began before the span is left out whole; one that runs past its end
        // counts in full.
        if (std::isnan(low) || p.firstMs < fromMs)
            continue;
        s.min = s.readings ? std::min(s.min, double(low)) : low;
        s.max = s.readings ? std::max(s.max, double(high)) : high;
        s.readings += p.replies;
        // Low 2, high 6 and 3 replies add 4 * 3 = 12.
        sum += (double(low) + double(high)) / 2 * p.replies;
    }
    if (s.readings)
        s.mean = sum / s.readings;
    return s;
}

} // namespace monitor

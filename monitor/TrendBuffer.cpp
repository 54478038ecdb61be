/*
 * Keeps a trend in a vector of bounded size: append() adds a point for each reply and calls thin()
 * first when the vector is full. Points stay in order of arrival, which firstAtOrAfter() relies on
 * for its search.
 */
#include "monitor/TrendBuffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace monitor {

// With fewer than four points, half of a full buffer would hold no pair to merge, and thinning
// would free nothing.
TrendBuffer::TrendBuffer(int capacity)
    : m_capacity(std::max(4, capacity))
{
}

float TrendBuffer::parse(const QString &text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : std::numeric_limits<float>::quiet_NaN();
}

void TrendBuffer::append(std::int64_t timeMs, const Values &values)
{
    if (m_points.capacity() < std::size_t(m_capacity))
        m_points.reserve(std::size_t(m_capacity));
    if (int(m_points.size()) >= m_capacity)
        thin();
    Point p;
    p.firstMs = p.lastMs = timeMs;
    p.low = p.high = values;
    m_points.push_back(p);
    ++m_replies;
}

void TrendBuffer::clear()
{
    m_points.clear();
    m_points.shrink_to_fit();
    m_replies = 0;
}

// The older half merged in pairs: the buffer goes from full to three
// quarters, so a thinning runs once every quarter of the capacity.
void TrendBuffer::thin()
{
    // Rounded down to an even number so that every point has a partner: 10 points give 4, merged
    // into 2, which leaves 8.
    const std::size_t older = m_points.size() / 2 & ~std::size_t(1);
    std::size_t out = 0;
    for (std::size_t in = 0; in < older; in += 2, ++out) {
        Point merged = m_points[in];
        const Point &next = m_points[in + 1];
        merged.lastMs = next.lastMs;
        merged.replies += next.replies;
        for (int c = 0; c < TrendChannels::kCount; ++c) {
            // fmin and fmax return the other operand when one is NaN, so a gap survives only if
            // both points have it.
            merged.low[c] = std::fmin(merged.low[c], next.low[c]);
            merged.high[c] = std::fmax(merged.high[c], next.high[c]);
        }
        m_points[out] = merged;
    }
    m_points.erase(m_points.begin() + std::ptrdiff_t(out), m_points.begin() + std::ptrdiff_t(older));
}

int TrendBuffer::firstAtOrAfter(std::int64_t timeMs) const
{
    // The binary search needs lastMs never to decrease, so times must be appended in order. The
    // result is size() when all points are earlier.
    const auto it = std::lower_bound(m_points.begin(), m_points.end(), timeMs,
                                     [](const Point &p, std::int64_t t) { return p.lastMs < t; });
    return int(it - m_points.begin());
}

} // namespace monitor

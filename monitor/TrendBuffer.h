#pragma once

#include "monitor/TrendChannels.h"

#include <array>
#include <cstdint>
#include <vector>

namespace monitor {

// The trend's points for display, in bounded memory. Each point holds, for
// every value, the lowest and highest reading it stands for: a fresh point
// stands for one reply (low = high); when the buffer is full, its older half
// is thinned by merging neighbours in pairs, so older stretches grow coarser
// while a spike in them stays visible as the pair's extreme. The newest half
// of the capacity always keeps every reply (at ten replies a second and the
// default capacity, the last ten minutes).
//
// A value the page shows empty (or not as a number) is NaN and ignored by
// the merge.
class TrendBuffer {
public:
    static constexpr int kDefaultCapacity = 12'000;
    using Values = std::array<float, TrendChannels::kCount>;

    struct Point {
        std::int64_t firstMs = 0; // the time of the first reply it stands for
        std::int64_t lastMs = 0;  // and of the last
        std::int32_t replies = 1;
        Values low{};
        Values high{};
    };

    explicit TrendBuffer(int capacity = kDefaultCapacity);

    void append(std::int64_t timeMs, const Values &values);
    void clear();

    int capacity() const { return m_capacity; }
    int size() const { return int(m_points.size()); }
    const Point &at(int i) const { return m_points[std::size_t(i)]; }
    const std::vector<Point> &points() const { return m_points; }
    // Every reply taken since the last clear, thinned or not.
    std::int64_t replies() const { return m_replies; }

    // The first point whose last reply is at or after `timeMs`.
    int firstAtOrAfter(std::int64_t timeMs) const;

    // The text of a value as a number: NaN for an empty or other text.
    static float parse(const QString &text);

private:
    void thin();

    int m_capacity;
    std::vector<Point> m_points;
    std::int64_t m_replies = 0;
};

} // namespace monitor

#pragma once

#include "monitor/FrameRecord.h"

#include <cstdint>
#include <vector>

namespace monitor {

// The newest frames, at most `capacity` of them: a ring in which the oldest
// record makes room for the newest. Records are found by their sequence
// number, which never repeats, so a view that still names an evicted record
// finds nothing instead of another frame.
class FrameStore {
public:
    static constexpr int kDefaultCapacity = 100'000;

    explicit FrameStore(int capacity = kDefaultCapacity);

    // Gives the record the next sequence number and keeps it.
    const FrameRecord &append(FrameRecord record);
    // Forgets every record; sequence numbers go on counting.
    void clear();

    int capacity() const { return m_capacity; }
    int size() const { return int(m_endSeq - m_firstSeq); }
    std::uint64_t firstSeq() const { return m_firstSeq; }
    std::uint64_t endSeq() const { return m_endSeq; } // one past the newest
    // The record with that number, or nullptr when it is gone or not yet there.
    const FrameRecord *find(std::uint64_t seq) const;

private:
    std::size_t slotOf(std::uint64_t seq) const { return std::size_t((seq - m_base) % std::uint64_t(m_capacity)); }

    int m_capacity;
    std::vector<FrameRecord> m_ring;
    std::uint64_t m_firstSeq = 0;
    std::uint64_t m_endSeq = 0;
    std::uint64_t m_base = 0; // the number in the ring's first slot
};

} // namespace monitor

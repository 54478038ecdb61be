#include "monitor/FrameStore.h"

#include <algorithm>
#include <utility>

namespace monitor {

FrameStore::FrameStore(int capacity)
    : m_capacity(std::max(1, capacity))
{
}

const FrameRecord &FrameStore::append(FrameRecord record)
{
    record.seq = m_endSeq;
    const std::size_t slot = slotOf(m_endSeq);
    if (slot < m_ring.size())
        m_ring[slot] = std::move(record);
    else
        m_ring.push_back(std::move(record)); // the ring grows until it is full
    ++m_endSeq;
    if (m_endSeq - m_firstSeq > std::uint64_t(m_capacity))
        m_firstSeq = m_endSeq - std::uint64_t(m_capacity);
    return m_ring[slot];
}

void FrameStore::clear()
{
    // The ring starts afresh with the next number in its first slot, and
    // the old records give back their memory now.
    m_firstSeq = m_base = m_endSeq;
    std::vector<FrameRecord>().swap(m_ring);
}

const FrameRecord *FrameStore::find(std::uint64_t seq) const
{
    if (seq < m_firstSeq || seq >= m_endSeq)
        return nullptr;
    return &m_ring[slotOf(seq)];
}

} // namespace monitor

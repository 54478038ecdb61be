#include "record/ReplayTimeline.h"

#include "link/MbapFrame.h"

#include <algorithm>

namespace record {

bool readKeyOf(const QByteArray &request, ReadKey *key)
{
    if (request.size() != 8)
        return false;
    const auto b = [&](int i) { return std::uint8_t(request[i]); };
    if (b(1) != 0x03 && b(1) != 0x04)
        return false;
    *key = {b(1), std::uint16_t(b(2) << 8 | b(3)), std::uint16_t(b(4) << 8 | b(5))};
    return true;
}

ReplayTimeline::ReplayTimeline(const std::vector<Record> &records, bool mbap)
{
    for (const Record &record : records) {
        m_durationMs = std::max(m_durationMs, record.offsetMs);
        if (record.direction == Direction::Sent) {
            const QByteArray request = mbap ? modbus::rtuFromMbap(record.bytes) : record.bytes;
            m_exchanges.push_back({record.offsetMs, record.offsetMs, request, {}});
            ReadKey key;
            if (readKeyOf(request, &key))
                m_reads[key].push_back(int(m_exchanges.size()) - 1);
        } else if (record.direction == Direction::Received && !m_exchanges.empty()) {
            // Chunks before the first request answer nothing we saw.
            m_exchanges.back().chunks.push_back({record.offsetMs, record.bytes});
            m_exchanges.back().repliedMs = record.offsetMs;
        }
    }
    // A gateway's reply is one frame whatever chunks it came in.
    if (mbap)
        for (Exchange &e : m_exchanges)
            if (e.answered())
                e.chunks = {{e.repliedMs, modbus::rtuFromMbap(e.reply())}};
}

QByteArray Exchange::reply() const
{
    QByteArray joined;
    for (const Chunk &chunk : chunks)
        joined += chunk.bytes;
    return joined;
}

const std::vector<int> *ReplayTimeline::readsOf(const ReadKey &key) const
{
    const auto found = m_reads.find(key);
    return found == m_reads.end() ? nullptr : &found->second;
}

int ReplayTimeline::lastAtOrBefore(std::uint32_t ms) const
{
    const auto after = std::upper_bound(m_exchanges.begin(), m_exchanges.end(), ms,
                                        [](std::uint32_t t, const Exchange &e) { return t < e.sentMs; });
    return int(after - m_exchanges.begin()) - 1;
}

} // namespace record

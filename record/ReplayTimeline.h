#pragma once

#include "record/Recording.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

namespace record {

// A recording as the line saw it: every block sent with what came back
// before the next one (its reply, or nothing), in time order.
struct Exchange {
    struct Chunk {
        std::uint32_t atMs = 0;
        QByteArray bytes;
    };
    std::uint32_t sentMs = 0;
    std::uint32_t repliedMs = 0; // the last chunk of the reply; sentMs without one
    QByteArray request;
    // As they came off the line: where one reply ends is judged by the
    // engine from the bytes and the gaps between them.
    std::vector<Chunk> chunks; // none when the curtain was silent

    bool answered() const { return !chunks.empty(); }
    QByteArray reply() const;
};

// What a read asks for: function, first register, count.
using ReadKey = std::tuple<std::uint8_t, std::uint16_t, std::uint16_t>;
// The key of a read request; false for anything else (a write, a fragment).
bool readKeyOf(const QByteArray &request, ReadKey *key);

class ReplayTimeline {
public:
    // The frames of a recording made through a Modbus TCP gateway (`mbap`)
    // are kept as the RTU frames that carry the same, which is what a replay
    // line speaks.
    explicit ReplayTimeline(const std::vector<Record> &records, bool mbap = false);

    const std::vector<Exchange> &exchanges() const { return m_exchanges; }
    // The indexes of the exchanges that answered reads of `key`, in order.
    const std::vector<int> *readsOf(const ReadKey &key) const;
    // Index of the last exchange sent at or before `ms`, -1 before the first.
    int lastAtOrBefore(std::uint32_t ms) const;
    std::uint32_t durationMs() const { return m_durationMs; }

private:
    std::vector<Exchange> m_exchanges;
    std::map<ReadKey, std::vector<int>> m_reads;
    std::uint32_t m_durationMs = 0;
};

} // namespace record

/*
 * Groups the records of a recording into exchanges and the exchanges into segments in one pass,
 * and answers look-ups on the result. A sent record closes the exchange before it and opens the
 * next, perhaps in a new segment; a received one adds to the open exchange. finish() closes the
 * last exchange and moves the index out, so an indexer serves one recording. Records have to come
 * in file order, as the binary searches rely on segments sorted by exchange and by time.
 */
#include "record/RecordingIndex.h"

#include "link/MbapFrame.h"
#include "link/PortName.h"
#include "record/RecordScanner.h"

#include <algorithm>
#include <cstring>

namespace record {

namespace {

// The connect reads a few blocks, with a retry here and there; a recording
// that begins with more reads than this did not begin with a connect.
constexpr int kLongestConnect = 64;

// A gateway's reply is brought into RTU form and judged by the same rule, so the recursion goes
// one level deep. The size test comes before the CRC, which needs size - 2 to be a real length.
bool isWholeFrame(const char *reply, qsizetype size, bool gateway)
{
    if (gateway) {
        const QByteArray rtu = modbus::rtuFromMbap(QByteArray(reply, size));
        return isWholeFrame(rtu.constData(), rtu.size(), false);
    }
    return size >= 5 && size <= 256 && codec::crcFollows(reply, size - 2);
}

} // namespace

int RecordingIndex::keyId(const ReadKey &key) const
{
    const auto found = keyIds.find(key);
    // An unlisted key gets the id that idFor gives once the ids have run out, so this id means the
    // key may be there, not that it is.
    return found == keyIds.end() ? kSharedKeyId : found->second;
}

int RecordingIndex::segmentOf(int exchange) const
{
    // Finds the first segment that begins after the exchange and steps back one: with first
    // exchanges 0, 40 and 90, exchange 40 gives segment 1.
    const auto after = std::upper_bound(segments.begin(), segments.end(), exchange,
                                        [](int e, const Segment &s) { return e < s.firstExchange; });
    return int(after - segments.begin()) - 1;
}

int RecordingIndex::segmentAtOrBefore(std::uint32_t ms) const
{
    const auto after = std::upper_bound(segments.begin(), segments.end(), ms,
                                        [](std::uint32_t t, const Segment &s) { return t < s.firstSentMs; });
    return int(after - segments.begin()) - 1;
}

int RecordingIndex::exchangesIn(int segment) const
{
    // The last segment has no successor to count up to, so exchangeCount stands in for it.
    const std::size_t next = std::size_t(segment) + 1;
    return (next < segments.size() ? segments[next].firstExchange : exchangeCount) -
           segments[std::size_t(segment)].firstExchange;
}

RecordingIndexer::RecordingIndexer(const RecordingHeader &header, std::int64_t segmentBytes)
    : m_segmentBytes(segmentBytes)
{
    m_index.gateway = serial::PortName(header.portName).isGateway();
    for (const HeaderBlock &block : header.blocks)
        m_headerBlocks.emplace_back(block.start, std::uint16_t(block.values.size()));
}

int RecordingIndexer::idFor(const ReadKey &key)
{
    const auto found = m_index.keyIds.find(key);
    if (found != m_index.keyIds.end())
        return found->second;
    // The first 255 keys get ids 0 to 254; later ones get 255 and are not entered, so the map
    // stops growing.
    if (int(m_index.keyIds.size()) >= RecordingIndex::kSharedKeyId)
        return RecordingIndex::kSharedKeyId;
    const int id = int(m_index.keyIds.size());
    m_index.keyIds.emplace(key, id);
    return id;
}

void RecordingIndexer::add(const RecordView &record)
{
    m_index.durationMs = std::max(m_index.durationMs, record.offsetMs);
    if (record.direction == Direction::Sent)
        beginExchange(record);
    // Without an open exchange there may be no segment yet, and back() below needs one.
    if (!m_inExchange)
        return;
    RecordingIndex::Segment &segment = m_index.segments.back();
    segment.crcs = RecordingIndex::foldCrc(segment.crcs, record.crc);
    ++segment.records;
    // An empty chunk counts as a record but does not make the exchange answered.
    if (record.direction == Direction::Sent || record.length == 0)
        return;
    m_answered = true;
    // With 250 bytes held, a chunk of 20 does not fit into 260 and is dropped. The flag has to
    // remember that, as a smaller chunk after it could still fit.
    if (m_replySize + record.length <= qsizetype(m_reply.size())) {
        std::memcpy(m_reply.data() + m_replySize, record.bytes, std::size_t(record.length));
        m_replySize += record.length;
    } else
        m_replyTooLong = true;
    if (m_inConnect && m_keyId >= 0)
        m_connectAnswered.insert(m_key);
}

void RecordingIndexer::beginExchange(const RecordView &record)
{
    // Comes first, because it books the old exchange to the segment that is still last and raises
    // exchangeCount to the new exchange's index.
    endExchange();
    std::vector<RecordingIndex::Segment> &segments = m_index.segments;
    // A segment is cut only at a request, so it can grow past the size: one that begins at 100
    // with 65536 bytes to a segment ends at the first request at 65636 or later.
    if (segments.empty() || record.at - segments.back().at >= m_segmentBytes) {
        if (!segments.empty())
            segments.back().end = record.at;
        segments.push_back({record.at, record.at, record.offsetMs, m_index.exchangeCount, {}, {}, 0, 0});
    }
    const QByteArrayView sent(record.bytes, record.length);
    const bool isRead =
        m_index.gateway ? readKeyOf(modbus::rtuFromMbap(sent.toByteArray()), &m_key) : readKeyOf(sent, &m_key);
    followConnect(isRead ? &m_key : nullptr);
    m_keyId = isRead ? idFor(m_key) : -1;
    // For anything but a read this may be left from an earlier key; endExchange looks at it only
    // when m_keyId is not negative.
    m_keyStart = std::get<1>(m_key);
    if (m_keyId >= 0) {
        segments.back().reads.set(std::size_t(m_keyId));
        m_index.reads.set(std::size_t(m_keyId));
    }
    m_inExchange = true;
    m_answered = m_replyTooLong = false;
    m_replySize = 0;
}

void RecordingIndexer::endExchange()
{
    if (!m_inExchange)
        return;
    const bool whole = m_answered && !m_replyTooLong && isWholeFrame(m_reply.data(), m_replySize, m_index.gateway);
    // One entry for every exchange, unanswered ones and those that are no read included, so that
    // the position in the vector is the exchange's number.
    m_index.wholeReply.push_back(whole);
    ++m_index.exchangeCount;
    m_inExchange = false;
    if (!whole || m_keyId < 0)
        return;
    m_index.segments.back().wholeReplies.set(std::size_t(m_keyId));
    m_index.wholeReplies.set(std::size_t(m_keyId));
    if (m_keyStart == 0x4000)
        m_index.hasMeasurements = true;
}

// The connect reads each block once; it ends at the first request that is
// no read, or a read of a block it has had an answer for already.
void RecordingIndexer::followConnect(const ReadKey *key)
{
    if (!m_inConnect)
        return;
    // A read repeated before any answer is a retry and stays part of the connect.
    if (key && !m_connectAnswered.count(*key) && m_index.exchangeCount < kLongestConnect) {
        m_connectReads.insert(*key);
        return;
    }
    m_inConnect = false;
    // A block is covered only by a read of exactly its start and count. The empty() test is needed
    // because all_of holds for an empty range.
    const bool coversHeader =
        !m_headerBlocks.empty() && std::all_of(m_headerBlocks.begin(), m_headerBlocks.end(), [&](const auto &block) {
            return std::any_of(m_connectReads.begin(), m_connectReads.end(), [&](const ReadKey &read) {
                return std::get<1>(read) == block.first && std::get<2>(read) == block.second;
            });
        });
    // exchangeCount is here the number of exchanges before the one that ended the connect: five
    // reads and then a write give 5.
    m_index.connectExchanges = coversHeader ? m_index.exchangeCount : 0;
}

RecordingIndex RecordingIndexer::finish(std::int64_t end)
{
    // The last exchange has to be counted before the connect is settled, for a recording that ends
    // while still in it.
    endExchange();
    followConnect(nullptr);
    if (!m_index.segments.empty())
        m_index.segments.back().end = end;
    return std::move(m_index);
}

} // namespace record

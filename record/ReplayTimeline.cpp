#include "record/ReplayTimeline.h"

#include "link/MbapFrame.h"
#include "record/RecordScanner.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>

namespace record {

namespace {

// A replay moves forward, or back to where it was a moment ago: a few
// segments at hand spare reading the same again.
constexpr std::size_t kKeptSegments = 4;
// A reply is kept to this many bytes: no frame is longer, and what more a
// recording holds before the next request is noise the engine drops anyway.
constexpr qsizetype kKeptReplyBytes = 4096;

} // namespace

ReplayTimeline::ReplayTimeline(ReadRecording recording)
    : m_recording(std::move(recording))
{
    if (exchangeCount() == 0)
        return;
    if (!m_recording.bytes.isEmpty()) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(m_recording.bytes);
        m_device = std::move(buffer);
    } else {
        m_device = std::make_unique<QFile>(m_recording.path);
    }
    if (!m_device->open(QIODevice::ReadOnly)) {
        m_device.reset();
        m_failed = true;
    }
}

ReplayTimeline::~ReplayTimeline() = default;

const Exchange &ReplayTimeline::exchange(int index) const
{
    if (index < 0 || index >= exchangeCount())
        return m_empty;
    const int s = this->index().segmentOf(index);
    return segment(s).exchanges[std::size_t(index - this->index().segments[std::size_t(s)].firstExchange)];
}

const ReplayTimeline::Segment &ReplayTimeline::segment(int index) const
{
    if (!m_cache.empty() && m_cache.front().index == index)
        return m_cache.front();
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [index](const Segment &s) { return s.index == index; });
    if (found != m_cache.end()) {
        std::rotate(m_cache.begin(), found, found + 1);
    } else {
        m_cache.insert(m_cache.begin(), decode(index));
        if (m_cache.size() > kKeptSegments)
            m_cache.pop_back();
    }
    return m_cache.front();
}

// The segment's records, read again. Their CRCs were checked when the file
// was opened; that they are the same records is checked by the CRCs the
// file holds, taken together. A file that no longer reads so has changed:
// nothing of it is shown from then on, and its exchanges are left empty.
ReplayTimeline::Segment ReplayTimeline::decode(int index) const
{
    const RecordingIndex::Segment &where = this->index().segments[std::size_t(index)];
    const std::size_t count = std::size_t(this->index().exchangesIn(index));
    Segment out;
    out.index = index;
    out.exchanges.reserve(count);
    Spans spans;
    spans.reserve(count);
    if (!m_device || m_failed || !readSegment(where, count, out, spans)) {
        m_failed = true;
        out.exchanges.clear();
        out.chunks.clear();
        spans.clear();
    }
    while (out.exchanges.size() < count) {
        Exchange &e = out.exchanges.emplace_back();
        e.sentMs = e.repliedMs = where.firstSentMs;
        spans.emplace_back(out.chunks.size(), 0);
    }
    // A gateway's reply is one frame whatever chunks it came in.
    if (this->index().gateway)
        for (std::size_t i = 0; i < count; ++i) {
            Exchange &e = out.exchanges[i];
            const QByteArray rtu = e.reply.isEmpty() ? QByteArray() : modbus::rtuFromMbap(e.reply);
            if (!rtu.isEmpty()) {
                e.reply = rtu;
                spans[i] = {out.chunks.size(), 1};
                out.chunks.push_back({e.repliedMs, 0, rtu.size()});
            }
        }
    // The list of chunks is whole: the exchanges can point into it.
    for (std::size_t i = 0; i < count; ++i)
        out.exchanges[i].chunks = std::span<const Exchange::Chunk>(out.chunks).subspan(spans[i].first, spans[i].second);
    return out;
}

bool ReplayTimeline::readSegment(const RecordingIndex::Segment &where, std::size_t count, Segment &out,
                                 Spans &spans) const
{
    RecordScanner scanner(*m_device, where.at, where.end, RecordScanner::Check::LayoutOnly);
    RecordView record;
    // A reply gathers here and is made once the next request comes.
    QByteArray reply;
    reply.reserve(kKeptReplyBytes);
    const auto endReply = [&] {
        if (!out.exchanges.empty() && !reply.isEmpty())
            out.exchanges.back().reply = QByteArray(reply.constData(), reply.size());
        reply.resize(0);
    };
    std::uint32_t crcs = 0;
    while (scanner.next(record)) {
        crcs = RecordingIndex::foldCrc(crcs, record.crc);
        if (record.direction == Direction::Sent) {
            endReply();
            if (out.exchanges.size() == count)
                return false;
            Exchange &e = out.exchanges.emplace_back();
            e.sentMs = e.repliedMs = record.offsetMs;
            const QByteArray sent = QByteArray::fromRawData(record.bytes, record.length);
            const QByteArray request = index().gateway ? modbus::rtuFromMbap(sent) : sent;
            e.address = request.isEmpty() ? -1 : std::uint8_t(request[0]);
            e.isRead = readKeyOf(request, &e.key);
            e.wholeReply = index().wholeReply[std::size_t(where.firstExchange) + out.exchanges.size() - 1];
            spans.emplace_back(out.chunks.size(), 0);
            continue;
        }
        if (record.direction != Direction::Received || out.exchanges.empty())
            return false;
        if (record.length == 0)
            continue;
        out.exchanges.back().repliedMs = record.offsetMs;
        const qsizetype kept = std::min<qsizetype>(record.length, kKeptReplyBytes - reply.size());
        if (kept > 0) {
            out.chunks.push_back({record.offsetMs, reply.size(), kept});
            reply.append(record.bytes, kept);
            ++spans.back().second;
        }
    }
    endReply();
    return scanner.stopped() == RecordScanner::Stopped::AtLimit && crcs == where.crcs && out.exchanges.size() == count;
}

bool ReplayTimeline::mayHold(int segment, int keyId, Replies replies) const
{
    const RecordingIndex::Segment &s = index().segments[std::size_t(segment)];
    return (replies == Replies::Any ? s.reads : s.wholeReplies).test(std::size_t(keyId));
}

bool ReplayTimeline::matches(const Exchange &e, const ReadKey &key, Replies replies) const
{
    return e.isRead && e.key == key && (replies == Replies::Any || e.wholeReply);
}

bool ReplayTimeline::holds(const ReadKey &key) const { return index().reads.test(std::size_t(index().keyId(key))); }

int ReplayTimeline::nextRead(const ReadKey &key, int after, Replies replies) const
{
    const int from = std::max(after + 1, 0);
    if (from >= exchangeCount())
        return -1;
    const int id = index().keyId(key);
    const int segments = int(index().segments.size());
    for (int s = index().segmentOf(from); s < segments; ++s) {
        if (!mayHold(s, id, replies))
            continue;
        const int first = index().segments[std::size_t(s)].firstExchange;
        const std::vector<Exchange> &exchanges = segment(s).exchanges;
        for (std::size_t i = std::size_t(std::max(from, first) - first); i < exchanges.size(); ++i)
            if (matches(exchanges[i], key, replies))
                return first + int(i);
    }
    return -1;
}

int ReplayTimeline::lastRead(const ReadKey &key, int atOrBefore, Replies replies) const
{
    const int to = std::min(atOrBefore, exchangeCount() - 1);
    if (to < 0)
        return -1;
    const int id = index().keyId(key);
    for (int s = index().segmentOf(to); s >= 0; --s) {
        if (!mayHold(s, id, replies))
            continue;
        const int first = index().segments[std::size_t(s)].firstExchange;
        const std::vector<Exchange> &exchanges = segment(s).exchanges;
        for (int i = std::min(to - first, int(exchanges.size()) - 1); i >= 0; --i)
            if (matches(exchanges[std::size_t(i)], key, replies))
                return first + i;
    }
    return -1;
}

int ReplayTimeline::lastAtOrBefore(std::uint32_t ms) const
{
    const int s = index().segmentAtOrBefore(ms);
    if (s < 0)
        return -1;
    const std::vector<Exchange> &exchanges = segment(s).exchanges;
    const auto after = std::upper_bound(exchanges.begin(), exchanges.end(), ms,
                                        [](std::uint32_t t, const Exchange &e) { return t < e.sentMs; });
    return index().segments[std::size_t(s)].firstExchange + int(after - exchanges.begin()) - 1;
}

} // namespace record

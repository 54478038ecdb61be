/*
 * Gives a replay the exchanges of a recording by number or time, reading them from the device one
 * segment at a time. The index, held in memory, tells which segment to look in; segment() then
 * takes it from a small cache or has decode() read it again. decode() first gathers chunks and
 * reply bytes in lists shared by the whole segment, and only then points the exchanges into them.
 * A segment that does not read as the index describes it sets m_failed, and no segment is read
 * from the device after that.
 */
#include "record/ReplayTimeline.h"

#include "link/MbapFrame.h"
#include "record/RecordScanner.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>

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
    // With no exchanges no device is needed, and its absence is not a failure.
    if (exchangeCount() == 0)
        return;
    // A recording that carries its bytes is replayed from memory; otherwise the file is opened
    // again by its path.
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
    // An index out of range gets the shared empty exchange. Use the returned reference only until
    // the next lookup, which may drop the segment it lies in.
    if (index < 0 || index >= exchangeCount())
        return m_empty;
    const int s = segmentOf(index);
    return segment(s).exchanges[std::size_t(index - this->index().segments[std::size_t(s)].firstExchange)];
}

// A replay asks for the exchanges of the segment it is in, mostly.
int ReplayTimeline::segmentOf(int exchange) const
{
    // The front segment's own range is tried first, which spares the search in the index. Nothing
    // is decoded here.
    if (!m_cache.empty()) {
        const int front = m_cache.front().index;
        const int first = index().segments[std::size_t(front)].firstExchange;
        if (exchange >= first && exchange - first < int(m_cache.front().exchanges.size()))
            return front;
    }
    return index().segmentOf(exchange);
}

const ReplayTimeline::Segment &ReplayTimeline::segment(int index) const
{
    if (!m_cache.empty() && m_cache.front().index == index)
        return m_cache.front();
    const auto found =
        std::find_if(m_cache.begin(), m_cache.end(), [index](const Segment &s) { return s.index == index; });
    if (found != m_cache.end()) {
        // The segment asked for moves to the front and the others keep their order, so the back
        // holds the one unused for longest, which is dropped when a fifth comes in.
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
    Places places;
    places.reserve(count);
    out.chunks.reserve(std::size_t(where.records));
    if (!m_device || m_failed || !readSegment(where, count, out, places)) {
        m_failed = true;
        out.exchanges.clear();
        out.chunks.clear();
        out.replies.clear();
        places.clear();
    }
    // After a failure the segment is still filled up to its count, so exchange() can index any
    // place in it. All get the same sent time, which keeps the list sorted for lastAtOrBefore().
    while (out.exchanges.size() < count) {
        Exchange &e = out.exchanges.emplace_back();
        e.sentMs = e.repliedMs = where.firstSentMs;
        places.push_back({out.chunks.size(), 0, 0, 0});
    }
    // Must come before the exchanges are pointed at their chunks: it appends to out.chunks, which
    // may move the list.
    if (this->index().gateway)
        keepGatewayReplies(out, places);
    // The lists are whole: the exchanges can point into them.
    const QByteArrayView replies(out.replies);
    for (std::size_t i = 0; i < count; ++i) {
        Exchange &e = out.exchanges[i];
        const Place &place = places[i];
        e.chunks = std::span<const Exchange::Chunk>(out.chunks).subspan(place.firstChunk, place.chunks);
        // A gateway reply that was converted already has its view; the rest get their slice of the
        // shared bytes, empty for a silent exchange.
        if (e.reply.isNull())
            e.reply = replies.sliced(place.replyAt, place.replySize);
    }
    return out;
}

// A gateway's reply is one frame whatever chunks it came in.
void ReplayTimeline::keepGatewayReplies(Segment &out, Places &places) const
{
    out.rtuReplies.reserve(out.exchanges.size());
    for (std::size_t i = 0; i < out.exchanges.size(); ++i) {
        Place &place = places[i];
        if (place.replySize == 0)
            continue;
        QByteArray rtu = modbus::rtuFromMbap(QByteArray(out.replies.constData() + place.replyAt, place.replySize));
        // A reply that does not convert keeps its recorded bytes and chunks.
        if (rtu.isEmpty())
            continue;
        Exchange &e = out.exchanges[i];
        // The exchange is turned to one new chunk at the end of the list, timed at the last
        // piece's arrival, when the frame was complete. Its old chunks stay in the list,
        // unreferenced.
        place.firstChunk = out.chunks.size();
        place.chunks = 1;
        out.chunks.push_back({e.repliedMs, 0, rtu.size()});
        out.rtuReplies.push_back(std::move(rtu));
        e.reply = QByteArrayView(out.rtuReplies.back());
    }
}

bool ReplayTimeline::readSegment(const RecordingIndex::Segment &where, std::size_t count, Segment &out,
                                 Places &places) const
{
    RecordScanner scanner(*m_device, where.at, where.end, RecordScanner::Check::LayoutOnly);
    RecordView record;
    // The replies' bytes are fewer than the segment's.
    out.replies.resize(qsizetype(where.end - where.at));
    // Taken after the resize and written through in the loop, so out.replies must not change size
    // before the truncate below.
    char *const replies = out.replies.data();
    qsizetype repliesSize = 0;
    std::uint32_t crcs = 0;
    while (scanner.next(record)) {
        // Folded in ahead of every check, so records without bytes count towards the sum too.
        crcs = RecordingIndex::foldCrc(crcs, record.crc);
        if (record.direction == Direction::Sent) {
            // More requests than the index counted means another file; stopping here also keeps
            // the wholeReply lookup within this segment.
            if (out.exchanges.size() == count)
                return false;
            Exchange &e = out.exchanges.emplace_back();
            e.sentMs = e.repliedMs = record.offsetMs;
            const QByteArrayView sent(record.bytes, record.length);
            // Held in a local because request only views its bytes.
            const QByteArray rtu = index().gateway ? modbus::rtuFromMbap(sent.toByteArray()) : QByteArray();
            const QByteArrayView request = index().gateway ? QByteArrayView(rtu) : sent;
            // Without a usable request the address is -1, which keeps ReplayPlayer from
            // readdressing the reply. The unsigned cast keeps addresses from 128 up from turning
            // negative.
            e.address = request.isEmpty() ? -1 : std::uint8_t(request[0]);
            e.isRead = readKeyOf(request, &e.key);
            // The new exchange is already counted, hence the -1: with firstExchange 200, the third
            // request has size 3 and number 202.
            e.wholeReply = index().wholeReply[std::size_t(where.firstExchange) + out.exchanges.size() - 1];
            places.push_back({out.chunks.size(), 0, repliesSize, 0});
            continue;
        }
        // A segment starts with a request and holds only requests and replies; anything else means
        // the file changed.
        if (record.direction != Direction::Received || out.exchanges.empty())
            return false;
        if (record.length == 0)
            continue;
        // Moves on with each chunk that has bytes, even one past the kept limit, so it ends as the
        // time of the last.
        out.exchanges.back().repliedMs = record.offsetMs;
        Place &place = places.back();
        // With 4000 bytes kept, a chunk of 200 gives only 96, and later ones give 0 and are left
        // out.
        const qsizetype kept = std::min<qsizetype>(record.length, kKeptReplyBytes - place.replySize);
        if (kept > 0) {
            out.chunks.push_back({record.offsetMs, place.replySize, kept});
            std::memcpy(replies + repliesSize, record.bytes, std::size_t(kept));
            repliesSize += kept;
            place.replySize += kept;
            ++place.chunks;
        }
    }
    out.replies.truncate(repliesSize);
    // The scan must end exactly at the segment's end, with the same CRCs and no request missing.
    return scanner.stopped() == RecordScanner::Stopped::AtLimit && crcs == where.crcs && out.exchanges.size() == count;
}

bool ReplayTimeline::mayHold(int segment, int keyId, Replies replies) const
{
    // The index answers this without reading the device. A set bit only admits the segment;
    // matches() still compares the whole key.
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
    // An `after` of -1 searches from the first exchange.
    const int from = std::max(after + 1, 0);
    if (from >= exchangeCount())
        return -1;
    const int id = index().keyId(key);
    const int segments = int(index().segments.size());
    for (int s = segmentOf(from); s < segments; ++s) {
        if (!mayHold(s, id, replies))
            continue;
        const int first = index().segments[std::size_t(s)].firstExchange;
        const std::vector<Exchange> &exchanges = segment(s).exchanges;
        // Only the first segment is entered midway: from 250 in a segment starting at 200 begins
        // at 50, and the next, starting at 300, at 0.
        for (std::size_t i = std::size_t(std::max(from, first) - first); i < exchanges.size(); ++i)
            if (matches(exchanges[i], key, replies))
                return first + int(i);
    }
    return -1;
}

int ReplayTimeline::lastRead(const ReadKey &key, int atOrBefore, Replies replies) const
{
    // Also gives -1 for an empty recording, so segmentOf() is not asked about one.
    const int to = std::min(atOrBefore, exchangeCount() - 1);
    if (to < 0)
        return -1;
    const int id = index().keyId(key);
    for (int s = segmentOf(to); s >= 0; --s) {
        if (!mayHold(s, id, replies))
            continue;
        const int first = index().segments[std::size_t(s)].firstExchange;
        const std::vector<Exchange> &exchanges = segment(s).exchanges;
        // With `to` at 250, a segment starting at 200 is searched from 50 down; an earlier one of
        // 100 exchanges starting at 100 from its last, 99.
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
    // Finds the first exchange sent after `ms`; the one before it is the answer. Sent times 100,
    // 200, 200, 300 and `ms` 200 give place 3, so place 2, the later of the equal two.
    const auto after = std::upper_bound(exchanges.begin(), exchanges.end(), ms,
                                        [](std::uint32_t t, const Exchange &e) { return t < e.sentMs; });
    return index().segments[std::size_t(s)].firstExchange + int(after - exchanges.begin()) - 1;
}

} // namespace record

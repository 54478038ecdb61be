#include "record/ReplayPlayer.h"

#include "link/MbapFrame.h"
#include "link/ModbusRequest.h"

#include <QElapsedTimer>

#include <algorithm>

namespace record {

namespace {

// A chunk comes no later than this after its request, whatever the
// recording says (a later one belongs to the next request anyway).
constexpr int kLongestReplyDelayMs = 1000;

std::int64_t steadyMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

ReplayPlayer::ReplayPlayer(ReadRecording recording, Clock clock)
    : m_recording(std::move(recording))
    , m_timeline(m_recording.records, modbus::framingOf(m_recording.header.portName) == modbus::Framing::Mbap)
    , m_clock(clock ? std::move(clock) : Clock(&steadyMs))
{
}

std::int64_t ReplayPlayer::now() const { return m_clock(); }

std::int64_t ReplayPlayer::positionMs() const
{
    if (!m_playing || m_speed == Speed::AsFastAsPossible)
        return m_anchorPosition;
    const std::int64_t moved = (now() - m_anchorNow) * int(m_speed);
    return std::min<std::int64_t>(m_anchorPosition + moved, durationMs());
}

bool ReplayPlayer::finished() const
{
    if (m_speed == Speed::AsFastAsPossible)
        return m_exhausted;
    return positionMs() >= durationMs();
}

bool ReplayPlayer::hasMeasurements() const
{
    for (const Exchange &e : m_timeline.exchanges()) {
        ReadKey key;
        if (e.answered() && readKeyOf(e.request, &key) && std::get<1>(key) == 0x4000)
            return true;
    }
    return false;
}

void ReplayPlayer::play()
{
    if (finished())
        seek(0);
    m_anchorPosition = positionMs();
    m_anchorNow = now();
    m_playing = true;
}

void ReplayPlayer::pause()
{
    m_anchorPosition = positionMs();
    m_anchorNow = now();
    m_playing = false;
}

void ReplayPlayer::setSpeed(Speed speed)
{
    m_anchorPosition = positionMs();
    m_anchorNow = now();
    if (speed == Speed::AsFastAsPossible)
        m_cursor = lastBefore(m_anchorPosition);
    m_speed = speed;
}

void ReplayPlayer::seek(std::int64_t ms)
{
    m_anchorPosition = std::clamp<std::int64_t>(ms, 0, durationMs());
    m_anchorNow = now();
    m_cursor = lastBefore(m_anchorPosition);
    m_exhausted = false;
}

std::optional<ReplayPlayer::Answer> ReplayPlayer::answer(const QByteArray &request)
{
    ReadKey key;
    if (!readKeyOf(request, &key))
        return std::nullopt;
    const std::vector<int> *reads = m_timeline.readsOf(key);
    if (!reads)
        return fromHeader(request, key);

    if (m_playing && m_speed == Speed::AsFastAsPossible) {
        const int next = nextAfterCursor(*reads);
        if (next >= 0) {
            m_cursor = next;
            m_anchorPosition = m_timeline.exchanges()[std::size_t(next)].repliedMs;
            return fromExchange(next, request);
        }
        // Nothing of this read is left: the replay has come to its end and
        // holds the last values.
        m_exhausted = true;
        m_playing = false;
    } else if (m_playing && finished()) {
        pause();
    }
    const std::uint32_t at = std::uint32_t(positionMs());
    if (m_playing) {
        // Running, the curtain's silences come back as they were.
        const int last = m_timeline.lastAtOrBefore(at);
        auto it = std::upper_bound(reads->begin(), reads->end(), last);
        return fromExchange(it == reads->begin() ? reads->front() : *(it - 1), request);
    }
    return fromExchange(lastWithReply(*reads, at), request);
}

// The exchange before the position: the one at it is the next to answer.
int ReplayPlayer::lastBefore(std::int64_t ms) const
{
    return ms <= 0 ? -1 : m_timeline.lastAtOrBefore(std::uint32_t(ms - 1));
}

int ReplayPlayer::nextAfterCursor(const std::vector<int> &reads) const
{
    const auto it = std::upper_bound(reads.begin(), reads.end(), m_cursor);
    return it == reads.end() ? -1 : *it;
}

// The last read of the kind that was answered, at or before `atMs`; before
// the first, the first answered one.
int ReplayPlayer::lastWithReply(const std::vector<int> &reads, std::uint32_t atMs) const
{
    const auto &exchanges = m_timeline.exchanges();
    int best = -1;
    for (int index : reads) {
        const Exchange &e = exchanges[std::size_t(index)];
        if (!e.answered())
            continue;
        if (e.sentMs > atMs && best >= 0)
            break;
        best = index;
        if (e.sentMs > atMs)
            break;
    }
    return best >= 0 ? best : reads.front();
}

// The reply's chunks keep the gaps between them whatever the speed: the
// engine tells one reply from the next by them. As fast as possible, the
// first comes at once; otherwise as long after the request as it did.
std::optional<ReplayPlayer::Answer> ReplayPlayer::fromExchange(int index, const QByteArray &request) const
{
    const Exchange &e = m_timeline.exchanges()[std::size_t(index)];
    Answer out;
    const std::uint32_t from = m_speed == Speed::AsFastAsPossible && e.answered() ? e.chunks.front().atMs : e.sentMs;
    for (const Exchange::Chunk &chunk : e.chunks)
        out.chunks.push_back({std::clamp(int(chunk.atMs - from), 0, kLongestReplyDelayMs), chunk.bytes});
    // One whole frame in pieces needs no gaps to be told apart.
    if (m_speed == Speed::AsFastAsPossible && out.chunks.size() > 1) {
        const QByteArray joined = e.reply();
        if (joined.size() >= 5 && modbus::crcMatches(joined, int(joined.size()) - 2))
            out.chunks = {{0, joined}};
    }
    // The curtain answers at the address it is asked at, as it did then.
    const char address = request[0];
    if (!e.answered() || address == e.request[0] || e.chunks.front().bytes[0] != e.request[0])
        return out;
    QByteArray reply = e.reply();
    const bool crcWasGood = modbus::crcMatches(reply, int(reply.size()) - 2);
    reply[0] = address;
    if (crcWasGood) {
        reply.chop(2);
        modbus::appendCrc(reply);
    }
    out.chunks = {{out.chunks.back().delayMs, reply}};
    return out;
}

std::optional<ReplayPlayer::Answer> ReplayPlayer::fromHeader(const QByteArray &request, const ReadKey &key) const
{
    const auto [function, start, count] = key;
    for (const HeaderBlock &block : header().blocks) {
        const int first = start - block.start;
        if (first < 0 || first + count > int(block.values.size()))
            continue;
        QByteArray reply;
        reply.append(request[0]);
        reply.append(char(function));
        reply.append(char(2 * count));
        for (int i = 0; i < count; ++i) {
            const std::uint16_t value = block.values[std::size_t(first + i)];
            reply.append(char(value >> 8));
            reply.append(char(value & 0xFF));
        }
        modbus::appendCrc(reply);
        return Answer{{{0, reply}}};
    }
    return std::nullopt;
}

} // namespace record

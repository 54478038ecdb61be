#include "record/ReplayPlayer.h"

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
    : m_timeline(std::move(recording))
    , m_clock(clock ? std::move(clock) : Clock(&steadyMs))
    , m_cursor(lastBefore(0))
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
    if (m_timeline.failed())
        return true;
    if (m_speed == Speed::AsFastAsPossible)
        return m_exhausted;
    return positionMs() >= durationMs();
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

void ReplayPlayer::reachedEnd()
{
    pause();
    if (onEnded)
        onEnded();
}

std::optional<ReplayPlayer::Answer> ReplayPlayer::answer(const QByteArray &request)
{
    ReadKey key;
    if (!readKeyOf(request, &key))
        return std::nullopt;
    if (!m_timeline.holds(key))
        return fromHeader(request, key);
    if (m_playing && m_speed == Speed::AsFastAsPossible) {
        if (std::optional<Answer> next = asFastAsPossible(key, request))
            return next;
    } else if (m_playing && finished()) {
        reachedEnd();
    }
    const std::uint32_t at = std::uint32_t(positionMs());
    int index = -1;
    if (m_playing) {
        // Running, the curtain's silences come back as they were.
        index = m_timeline.lastRead(key, m_timeline.lastAtOrBefore(at));
        if (index < 0)
            index = m_timeline.nextRead(key, -1);
    } else {
        index = heldAt(key, at);
    }
    return index >= 0 ? fromExchange(index, request) : fromHeader(request, key);
}

std::optional<ReplayPlayer::Answer> ReplayPlayer::asFastAsPossible(const ReadKey &key, const QByteArray &request)
{
    const int next = m_timeline.nextRead(key, m_cursor);
    if (next >= 0) {
        m_cursor = next;
        m_anchorPosition = m_timeline.exchange(next).repliedMs;
        return fromExchange(next, request);
    }
    // Nothing of this read is left: the replay has come to its end and
    // holds the last values.
    m_exhausted = true;
    reachedEnd();
    return std::nullopt;
}

// The exchange before the position: the one at it is the next to answer.
// At the start, that is the last of the recording's own connect.
int ReplayPlayer::lastBefore(std::int64_t ms) const
{
    return ms <= 0 ? m_timeline.connectExchanges() - 1 : m_timeline.lastAtOrBefore(std::uint32_t(ms - 1));
}

// The last read of the kind answered with a whole frame, at or before
// `atMs`; before the first, the first such one; without any, the first read.
int ReplayPlayer::heldAt(const ReadKey &key, std::uint32_t atMs) const
{
    using Replies = ReplayTimeline::Replies;
    const int last = m_timeline.lastAtOrBefore(atMs);
    int index = m_timeline.lastRead(key, last, Replies::Whole);
    if (index < 0)
        index = m_timeline.nextRead(key, last, Replies::Whole);
    if (index < 0)
        index = m_timeline.nextRead(key, -1);
    return index;
}

// The reply's chunks keep the gaps between them whatever the speed: the
// engine tells one reply from the next by them. As fast as possible, the
// first comes at once, and a whole frame in pieces comes as one; otherwise
// each as long after the request as it did.
std::optional<ReplayPlayer::Answer> ReplayPlayer::fromExchange(int index, const QByteArray &request) const
{
    const Exchange &e = m_timeline.exchange(index);
    const bool fastest = m_speed == Speed::AsFastAsPossible;
    // The curtain answers at the address it is asked at, as it did then.
    const char address = request[0];
    const bool readdressed = e.answered() && e.address >= 0 && address != char(e.address) && !e.reply.isEmpty() &&
                             e.reply[0] == char(e.address);
    Answer out;
    const bool asOneChunk = fastest && e.wholeReply && e.chunks.size() > 1;
    if (readdressed || asOneChunk) {
        const int delayMs = asOneChunk ? 0 : delayOf(e, e.chunks.back());
        out.chunks.push_back({delayMs, readdressed ? readdress(e.reply, address) : e.reply.toByteArray()});
        return out;
    }
    out.chunks.reserve(e.chunks.size());
    for (const Exchange::Chunk &chunk : e.chunks)
        out.chunks.push_back({delayOf(e, chunk), e.chunkBytes(chunk)});
    return out;
}

// How long after the request the chunk comes.
int ReplayPlayer::delayOf(const Exchange &e, const Exchange::Chunk &chunk) const
{
    const bool fastest = m_speed == Speed::AsFastAsPossible;
    const std::int64_t from = fastest && e.answered() ? e.chunks.front().atMs : e.sentMs;
    return int(std::clamp<std::int64_t>(std::int64_t(chunk.atMs) - from, 0, kLongestReplyDelayMs));
}

// The reply as from `address`, its CRC made again if it held.
QByteArray ReplayPlayer::readdress(QByteArrayView recorded, char address)
{
    QByteArray reply = recorded.toByteArray();
    const bool crcWasGood = modbus::crcMatches(reply, int(reply.size()) - 2);
    reply[0] = address;
    if (crcWasGood) {
        reply.chop(2);
        modbus::appendCrc(reply);
    }
    return reply;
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

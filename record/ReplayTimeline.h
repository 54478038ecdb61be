#pragma once

#include "record/ReadKey.h"
#include "record/RecordingReader.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QIODevice;

namespace record {

// One block sent and what came back before the next one (its reply, or
// nothing), as the line saw it.
struct Exchange {
    struct Chunk {
        std::uint32_t atMs = 0;
        qsizetype at = 0; // where in the reply
        qsizetype size = 0;
    };
    std::uint32_t sentMs = 0;
    std::uint32_t repliedMs = 0; // the last chunk of the reply; sentMs without one
    int address = -1;            // the request's first byte; -1 for an empty one
    bool isRead = false;
    ReadKey key{}; // what the request reads
    // The chunks joined, up to a limit far beyond any frame. As they came
    // off the line: where one reply ends is judged by the engine from the
    // bytes and the gaps between them. The bytes are the segment's, held
    // as long as the exchange is.
    QByteArrayView reply;
    std::span<const Chunk> chunks; // none when the curtain was silent
    bool wholeReply = false;       // the reply is one whole frame

    bool answered() const { return !chunks.empty(); }
    QByteArray chunkBytes(const Chunk &chunk) const { return reply.sliced(chunk.at, chunk.size).toByteArray(); }
};

// A recording as the line saw it, exchange by exchange in time order, read
// from its file a segment at a time as the replay moves (a few segments
// are kept). The frames of a recording made through a Modbus TCP gateway
// are kept as the RTU frames that carry the same, which is what a replay
// line speaks.
class ReplayTimeline {
public:
    // Which exchanges of a read a lookup takes: any, or only those answered
    // with one whole frame.
    enum class Replies { Any, Whole };

    explicit ReplayTimeline(ReadRecording recording);
    ~ReplayTimeline();

    const ReadRecording &recording() const { return m_recording; }
    int exchangeCount() const { return index().exchangeCount; }
    std::uint32_t durationMs() const { return index().durationMs; }
    // The exchange at `index`; the reference and its chunks hold until the
    // next call.
    const Exchange &exchange(int index) const;

    // Some exchange may ask `key` (the recording holds reads of it).
    bool holds(const ReadKey &key) const;
    // The first exchange after `after` that reads `key`, or -1.
    int nextRead(const ReadKey &key, int after, Replies replies = Replies::Any) const;
    // The last exchange at or before `atOrBefore` that reads `key`, or -1.
    int lastRead(const ReadKey &key, int atOrBefore, Replies replies = Replies::Any) const;
    // The last exchange sent at or before `ms`, -1 before the first.
    int lastAtOrBefore(std::uint32_t ms) const;

    // The exchanges at the start that are the recording's own connect.
    int connectExchanges() const { return index().connectExchanges; }
    bool hasMeasurements() const { return index().hasMeasurements; }
    // The file could not be read again as it was read first (it changed or
    // went away): the exchanges from there on are empty.
    bool failed() const { return m_failed; }

private:
    struct Segment {
        int index = -1;
        std::vector<Exchange> exchanges;
        std::vector<Exchange::Chunk> chunks; // the exchanges' chunks, in order
        // The replies' bytes, one after the other, in one buffer a segment
        // rather than one an exchange; the exchanges point into it.
        QByteArray replies;
        std::vector<QByteArray> rtuReplies; // a gateway's replies as RTU frames
    };
    const RecordingIndex &index() const { return m_recording.index; }
    // Per exchange: its first chunk in the segment's list and how many,
    // and where its reply lies in the segment's bytes.
    struct Place {
        std::size_t firstChunk = 0;
        std::size_t chunks = 0;
        qsizetype replyAt = 0;
        qsizetype replySize = 0;
    };
    using Places = std::vector<Place>;
    int segmentOf(int exchange) const;
    const Segment &segment(int index) const;
    Segment decode(int index) const;
    bool readSegment(const RecordingIndex::Segment &where, std::size_t count, Segment &out, Places &places) const;
    void keepGatewayReplies(Segment &out, Places &places) const;
    bool mayHold(int segment, int keyId, Replies replies) const;
    bool matches(const Exchange &e, const ReadKey &key, Replies replies) const;

    ReadRecording m_recording;
    std::unique_ptr<QIODevice> m_device;
    mutable std::vector<Segment> m_cache; // the most recently used first
    mutable bool m_failed = false;
    Exchange m_empty;
};

} // namespace record

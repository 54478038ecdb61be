#pragma once

#include "record/ReadKey.h"
#include "record/Recording.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace record {

struct RecordView;

// Where a recording's exchanges lie in its file, so that a replay reads
// only the part it plays: the file is cut into segments of about 64 KB,
// each beginning with a request, and each segment says which reads its
// exchanges ask. Its size grows with the file by a few bytes a segment and
// a bit an exchange, whatever the file holds.
//
// An exchange is a block sent with the chunks received before the next one
// (its reply, or nothing). Chunks before the first request answer nothing
// the recording saw.
struct RecordingIndex {
    static constexpr std::int64_t kSegmentBytes = 64 * 1024;
    // Reads are told apart in the segments' sets by an id a key; the ids run
    // out only in a file made to do so, and every key after that shares the
    // last id (the segments that may hold it are then read to find it).
    static constexpr int kKeyIds = 256;
    static constexpr int kSharedKeyId = kKeyIds - 1;
    using KeySet = std::bitset<kKeyIds>;

    struct Segment {
        std::int64_t at = 0;  // its first record, a request
        std::int64_t end = 0; // the offset after its last record
        std::uint32_t firstSentMs = 0;
        int firstExchange = 0;
        KeySet reads;        // the reads its requests ask
        KeySet wholeReplies; // the reads among them answered with one whole frame
        // Its records' CRCs as the file held them, folded into one: a replay
        // reading the segment again knows it is the same.
        std::uint32_t crcs = 0;
        int records = 0; // sent and received
    };
    static std::uint32_t foldCrc(std::uint32_t crcs, std::uint16_t crc) { return crcs * 65599u + crc; }

    std::vector<Segment> segments;
    int exchangeCount = 0;
    // Per exchange: its reply is one whole frame (a CRC that holds, a
    // frame's length), however many chunks it came in.
    std::vector<bool> wholeReply;
    KeySet reads;        // over the whole recording
    KeySet wholeReplies; // over the whole recording
    std::map<ReadKey, int> keyIds;
    // The exchanges at the start that are the recording's own connect: the
    // reads of every block of the header, none asked twice after an answer
    // (0 when the recording began later, as the window's do).
    int connectExchanges = 0;
    std::uint32_t durationMs = 0; // the time of the last record
    bool hasMeasurements = false; // an answered read of Block4000 (0x4000)
    bool gateway = false;         // the frames are MBAP, kept as the RTU frames that carry the same

    int keyId(const ReadKey &key) const;
    // The segment holding exchange `index`.
    int segmentOf(int exchange) const;
    // The last segment whose first request went out at or before `ms`; -1
    // before the first.
    int segmentAtOrBefore(std::uint32_t ms) const;
    int exchangesIn(int segment) const;
};

// Builds the index from the records as they come off the file, in order.
class RecordingIndexer {
public:
    // Segments of `segmentBytes` (smaller ones make more of them: tests).
    explicit RecordingIndexer(const RecordingHeader &header, std::int64_t segmentBytes = RecordingIndex::kSegmentBytes);

    // A record sent or received (not the end record).
    void add(const RecordView &record);
    // The index, the last segment ending at `end`.
    RecordingIndex finish(std::int64_t end);

private:
    void beginExchange(const RecordView &record);
    void endExchange();
    void followConnect(const ReadKey *key);
    int idFor(const ReadKey &key);

    RecordingIndex m_index;
    std::int64_t m_segmentBytes;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> m_headerBlocks; // first register, count
    bool m_inExchange = false;
    int m_keyId = -1; // of the exchange's read; -1 for anything else
    std::uint16_t m_keyStart = 0;
    // The exchange's reply, as far as a frame can go: 256 bytes on a serial
    // line, 260 with the gateway's header. A longer reply is no frame.
    std::array<char, 260> m_reply{};
    qsizetype m_replySize = 0;
    bool m_replyTooLong = false;
    bool m_answered = false;
    // The reads of the connect so far, and those answered.
    bool m_inConnect = true;
    std::set<ReadKey> m_connectReads;
    std::set<ReadKey> m_connectAnswered;
    ReadKey m_key{};
};

} // namespace record

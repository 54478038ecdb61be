#pragma once

#include "record/RecordingReader.h"
#include "record/ReplayTimeline.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <optional>

namespace record {

// Where a replay stands and how it moves: play, pause, the speed and the
// position. It answers each read the engine sends with what the curtain
// answered at that point of the recording:
//
// - at 1x and 4x the position runs with the clock, and a read gets the last
//   reply to the same read sent at or before the position (before the first
//   such read, the first one); the engine polls at its own pace, so at 4x
//   some samples are passed over, as a faster clock would;
// - as fast as possible, every read gets the next reply to the same read
//   after the previous answer, so each recorded sample comes once, in order,
//   and the position is that reply's time; from the start, the recording's
//   own connect is passed over (the replay's connect has been answered
//   before it played);
// - paused, a read gets the last whole reply at the position again (before
//   the first, the first), so the pages hold still and the engine sees no
//   silence.
//
// A read the recording never holds is answered from the header's blocks
// (the values read at connect); one the header does not cover gets no reply.
// The end of the recording pauses the replay there.
class ReplayPlayer {
public:
    enum class Speed { Normal = 1, Fourfold = 4, AsFastAsPossible = 0 };
    using Clock = std::function<std::int64_t()>; // monotonic milliseconds

    // The chunks of the reply, each with its time after the request, as
    // recorded; none when the curtain was silent.
    struct Answer {
        struct Chunk {
            int delayMs = 0;
            QByteArray bytes;
        };
        std::vector<Chunk> chunks;
    };

    ReplayPlayer(ReadRecording recording, Clock clock = {});

    const ReadRecording &recording() const { return m_timeline.recording(); }
    const RecordingHeader &header() const { return recording().header; }
    std::int64_t durationMs() const { return m_timeline.durationMs(); }
    // The recording holds at least one read of the measurements (Block4000)
    // answered with a whole frame: without one there is nothing to show.
    bool hasMeasurements() const { return m_timeline.hasMeasurements(); }

    void play();
    void pause();
    bool playing() const { return m_playing; }
    void setSpeed(Speed speed);
    Speed speed() const { return m_speed; }
    void seek(std::int64_t ms);
    std::int64_t positionMs() const;
    // The wall-clock time of the position, as it was when recorded.
    std::int64_t wallMs() const { return header().startedMs + positionMs(); }
    // The position reached the end (or, as fast as possible, a read found
    // no further reply, or the file could not be read on); the replay
    // pauses there.
    bool finished() const;
    // The file could not be read again as it was opened (it was changed or
    // removed while it was replayed).
    bool fileFailed() const { return m_timeline.failed(); }

    // Told when an answer finds the replay at its end and pauses it there
    // (inside the engine's request: what it does must wait for the tick).
    std::function<void()> onEnded;

    // The answer to one request, or nothing for a request the replay does
    // not answer (a write, a read nothing in the recording covers).
    std::optional<Answer> answer(const QByteArray &request);

private:
    std::optional<Answer> fromHeader(const QByteArray &request, const ReadKey &key) const;
    std::optional<Answer> fromExchange(int index, const QByteArray &request) const;
    int delayOf(const Exchange &e, const Exchange::Chunk &chunk) const;
    static QByteArray readdress(QByteArrayView recorded, char address);
    std::optional<Answer> asFastAsPossible(const ReadKey &key, const QByteArray &request);
    int heldAt(const ReadKey &key, std::uint32_t atMs) const;
    int lastBefore(std::int64_t ms) const;
    void reachedEnd();
    std::int64_t now() const;

    ReplayTimeline m_timeline;
    Clock m_clock;
    Speed m_speed = Speed::Normal;
    bool m_playing = false;
    bool m_exhausted = false;
    std::int64_t m_anchorPosition = 0; // the position when the clock was last read
    std::int64_t m_anchorNow = 0;
    int m_cursor; // the last exchange answered as fast as possible
};

} // namespace record

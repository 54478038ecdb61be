#pragma once

#include "record/LineTap.h"
#include "record/RecordingWriter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct SharedState;

namespace record {

// Records the live line into a file. The header needs what the curtain
// reported at connect, so a recording that is to hold the connect too
// begins before it: the traffic is held in memory until start() knows the
// header.
class SessionRecorder final : public LineTap {
public:
    using Clock = std::function<std::int64_t()>;     // monotonic milliseconds
    using WallClock = std::function<std::int64_t()>; // ms since the epoch

    SessionRecorder(Clock clock = {}, WallClock wall = {});

    // The line's serial settings, as the header names them.
    struct LineSettings {
        QString portName;
        std::uint32_t baudRate = 0;
        char parity = 'n';
        std::uint8_t address = 0;
    };
    // The header of a recording of the curtain whose blocks `st` holds.
    static RecordingHeader headerFor(const SharedState &st, const LineSettings &line);

    // Holds the traffic from now on, until start() or abandon().
    void begin();
    void abandon();
    // Writes the header (its time is the begin's, or now) and everything
    // held, then streams. False when the file cannot be written; message()
    // says why.
    bool start(const QString &path, RecordingHeader header, RecordingWriter::Limits limits);
    void stop();

    bool recording() const { return m_writer.recording(); }
    bool holding() const { return m_holding; }
    RecordingWriter &writer() { return m_writer; }
    const RecordingWriter &writer() const { return m_writer; }
    // The time recorded so far.
    std::int64_t elapsedMs() const;
    // The wall-clock time of the last chunk recorded, as a replay of the
    // file tells it (ms since the epoch).
    std::int64_t lastReceivedWallMs() const { return m_beganWallMs + m_lastReceivedMs; }

    void sent(const QByteArray &block) override;
    void received(const QByteArray &chunk) override;

private:
    struct Held {
        Direction direction;
        QByteArray bytes;
        std::int64_t atMs;
    };
    void take(Direction direction, const QByteArray &bytes);

    Clock m_clock;
    WallClock m_wall;
    RecordingWriter m_writer;
    bool m_holding = false;
    std::vector<Held> m_held;
    std::int64_t m_beganMs = 0;
    std::int64_t m_beganWallMs = 0;
    std::int64_t m_lastReceivedMs = 0; // the time offset of the last chunk written
};

} // namespace record

#pragma once

#include "record/Recording.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

namespace record {

// Streams a recording to disk as it happens. Records collect in memory and
// go to the file at least once a second, so a crash or a lost machine costs
// at most the last second. The recording ends by itself at its size or time
// limit (with an end record that says which) or when the file cannot be
// written (a full disk): then what was written stays and the message says
// why it ended.
class RecordingWriter {
public:
    struct Limits {
        std::int64_t maxBytes = kDefaultMaxBytes; // the whole file, header and end record included
        std::int64_t maxDurationMs = 0;           // 0: no limit
    };
    static constexpr std::int64_t kDefaultMaxBytes = 256LL * 1024 * 1024;
    // The longest records wait in memory.
    static constexpr int kFlushIntervalMs = 1000;

    enum class State { Idle, Recording, Ended, Failed };

    RecordingWriter();
    ~RecordingWriter();

    RecordingWriter(const RecordingWriter &) = delete;
    RecordingWriter &operator=(const RecordingWriter &) = delete;

    // Creates the file (replacing one of that name) and writes the header.
    // `originMs` is the monotonic time of offset 0. False when the file
    // cannot be made or written; message() says why.
    bool start(const QString &path, const RecordingHeader &header, Limits limits, std::int64_t originMs);
    // The same on a device already open for writing (tests give one that
    // fails).
    bool start(std::unique_ptr<QIODevice> device, const QString &name, const RecordingHeader &header, Limits limits,
               std::int64_t originMs);

    // One block or chunk at monotonic time `atMs`. Ignored unless
    // recording.
    void append(Direction direction, const QByteArray &bytes, std::int64_t atMs);
    // Writes everything held, the end record, and closes the file.
    void stop();
    // Writes what is held in memory now.
    void flush();

    State state() const { return m_state; }
    bool recording() const { return m_state == State::Recording; }
    // The file's size so far, with what is still in memory.
    std::int64_t size() const { return m_written + m_pending.size(); }
    std::int64_t lastOffsetMs() const { return m_lastOffsetMs; }
    const QString &fileName() const { return m_name; }
    // Why the recording could not start or why it ended by itself.
    const QString &message() const { return m_message; }

    // Told once when the recording ended by itself (a limit or a write
    // failure), after message() is set.
    std::function<void()> onEnded;

private:
    bool close(EndReason reason);
    void end(EndReason reason);
    void fail();
    bool writeOut();

    std::unique_ptr<QIODevice> m_device;
    QString m_name;
    Limits m_limits;
    State m_state = State::Idle;
    QByteArray m_pending;
    std::int64_t m_written = 0;
    std::int64_t m_originMs = 0;
    std::int64_t m_lastFlushMs = 0;
    std::int64_t m_lastOffsetMs = 0;
    QString m_message;
    QTimer m_flushTimer;
};

} // namespace record

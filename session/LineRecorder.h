#pragma once

#include "record/SessionRecorder.h"

#include <QString>

#include <functional>
#include <memory>

class CurtainSession;

// Records the session's live line into a file: the header from the images
// the connect read and the line choice, then every frame sent and received.
// A recording that is to hold the connect too is held in memory from before
// it (hold()) until start() can write the header. A replay is never
// recorded.
class LineRecorder {
public:
    explicit LineRecorder(CurtainSession &session);
    ~LineRecorder();
    LineRecorder(const LineRecorder &) = delete;
    LineRecorder &operator=(const LineRecorder &) = delete;

    // Told, inside the line's traffic, when a recording ended by itself (a
    // limit reached, the file could not be written): message() says why.
    std::function<void()> onEnded;

    // The clocks the records are stamped by (the system's unless set);
    // only between two recordings.
    void setClocks(record::SessionRecorder::Clock clock, record::SessionRecorder::WallClock wall);

    // Holds the line's traffic from now on, until start() or stop().
    void hold();
    // Writes the header and what was held, then records as the line goes.
    // False when the file cannot be written: message() says why.
    bool start(const QString &path, record::RecordingWriter::Limits limits);
    // Ends the file with its end record, or lets go of what was held; the
    // line is no longer recorded.
    void stop();

    bool recording() const { return m_recorder->recording(); }
    bool failed() const { return m_recorder->writer().state() == record::RecordingWriter::State::Failed; }
    const QString &message() const { return m_recorder->writer().message(); }
    const QString &fileName() const { return m_recorder->writer().fileName(); }
    const record::SessionRecorder &recorder() const { return *m_recorder; }

private:
    void use(std::unique_ptr<record::SessionRecorder> recorder);

    CurtainSession &m_session;
    std::unique_ptr<record::SessionRecorder> m_recorder;
};

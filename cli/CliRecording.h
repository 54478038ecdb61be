#pragma once

#include <QDateTime>

class CliSession;
class LineRecorder;

// watch --record FILE: the session from the connect on, written to FILE by
// the session's recorder.
// The line's traffic is held from before the connect, and the file is
// begun once the connect has read what its header holds. A recording that
// ends by itself (its limit, a full disk) is said on standard error; the
// watch goes on.
class CliRecording {
public:
    explicit CliRecording(CliSession &session);
    ~CliRecording();

    bool wanted() const;
    // Before the connect.
    void begin();
    // After the connect: the file is made. False with the reason said.
    bool start();
    // Ends the file with its end record, and says where it is.
    void stop();
    // The time a sample is stamped with: while recording, the recorded
    // time of the reply's last chunk, to the millisecond what a replay of
    // the file tells; otherwise now.
    QDateTime replyTime() const;

private:
    CliSession &m_session;
    LineRecorder &m_recorder;
};

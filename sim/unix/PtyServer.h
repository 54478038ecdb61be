#pragma once

#include "sim/LineModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class QSocketNotifier;

namespace sim {

class Curtain;

// Serves the simulated curtain on a pseudo-terminal, for anything that opens
// a serial port by path: kestra-sim, the program's demo mode, end-to-end
// tests. It runs in the event loop of the thread that owns it; nothing is
// threaded.
//
// The far side sets the line as it would a real port. A pseudo-terminal keeps
// the baud rate it is given (but neither parity nor RTS), so the server reads
// the rate back before it takes any bytes in, and bytes sent at a rate the
// curtain does not use are noise to it: a baud-rate search works as against a
// real curtain. Replies go out paced at the line's rate, a few bytes at a
// time, so they arrive in several chunks as on a real line. The line's
// faults of the curtain's FaultPlan are the LineModel's, as in process.
class PtyServer : public QObject {
    Q_OBJECT

public:
    // Without a curtain the server makes and owns one with default settings.
    explicit PtyServer(Curtain *curtain = nullptr, QObject *parent = nullptr);
    ~PtyServer() override;

    // Opens the pseudo-terminal and starts serving. False with errorString()
    // when no pseudo-terminal can be had.
    bool start();
    void stop();
    bool isRunning() const { return m_masterFd >= 0; }

    // The device path the other side opens, e.g. /dev/pts/7.
    QString slavePath() const { return m_slavePath; }

    // Makes a symbolic link to the device at a fixed path. An existing link
    // into /dev/pts (one a simulator left behind) is replaced; anything else
    // at that path is left alone and the call fails. The link is removed
    // again by stop().
    bool createLink(const QString &path);
    QString linkPath() const { return m_linkPath; }

    QString errorString() const { return m_error; }
    Curtain &curtain() { return *m_curtain; }

    // The adapter is pulled and comes back: the pseudo-terminal goes away at
    // once (the other side's open port hangs up), and so does the link; after
    // absentMs a new one appears under another path, with a link at
    // `linkPath` if one is given, and replugged() tells its path. False with
    // errorString() when the server is not running or no new pseudo-terminal
    // can be had; the server is then stopped.
    bool replug(int absentMs, const QString &linkPath);

    // The baud rate the other side has set on the line, 0 if unknown.
    int lineBaudRate() const;

signals:
    void requestReceived(const QByteArray &frame);
    void replyQueued(const QByteArray &reply);
    void bytesIgnored(const QByteArray &bytes, int lineBaudRate);
    void unplugged(const QString &oldPath);
    // The new pseudo-terminal is there; the link too, unless linkPath() is
    // empty (errorString() then says why).
    void replugged(const QString &newPath);

private:
    struct Terminal {
        int masterFd = -1;
        int slaveFd = -1;
        QString slavePath;
    };

    std::optional<Terminal> openTerminal();
    void attach(const Terminal &terminal);
    void detach();
    void onReplugged();
    void onReadable();
    void onSilence();
    void onPace();
    void onClock();
    void takeFrames();
    void handleFrame(const QByteArray &frame, qint64 endUs);
    void schedulePace();
    void removeLink();
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    std::unique_ptr<Curtain> m_owned;
    Curtain *m_curtain;
    int m_masterFd = -1;
    int m_slaveFd = -1;
    QString m_slavePath;
    QString m_linkPath;
    QString m_error;
    QSocketNotifier *m_notifier = nullptr;

    QElapsedTimer m_clock;
    qint64 m_advancedMs = 0;
    QTimer m_clockTimer;   // moves the curtain's time on
    QTimer m_silenceTimer; // ends a frame whose length its header does not tell
    QTimer m_paceTimer;    // hands over the bytes that are due to the other side
    QTimer m_replugTimer;  // brings the new pseudo-terminal in
    std::optional<Terminal> m_coming;
    QString m_comingLinkPath;

    LineModel m_line;
    QByteArray m_rxBuffer;
    qint64 m_rxEndUs = 0; // the last byte in the buffer is through the line then
    std::optional<qint64> m_moveLineAtUs;
};

} // namespace sim

#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <memory>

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
// time, so they arrive in several chunks as on a real line.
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

    // The baud rate the other side has set on the line, 0 if unknown.
    int lineBaudRate() const;

signals:
    void requestReceived(const QByteArray &frame);
    void replyQueued(const QByteArray &reply);
    void bytesIgnored(const QByteArray &bytes, int lineBaudRate);

private:
    struct Byte {
        qint64 dueUs;
        char value;
    };

    void onReadable();
    void onSilence();
    void onPace();
    void onClock();
    void takeFrames();
    void handleFrame(const QByteArray &frame);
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
    QTimer m_clockTimer;    // moves the curtain's time on
    QTimer m_silenceTimer;  // ends a frame whose length its header does not tell
    QTimer m_paceTimer;     // sends the reply bytes that are due

    QByteArray m_rxBuffer;
    std::deque<Byte> m_tx;
    bool m_moveLineAfterReply = false;
};

} // namespace sim

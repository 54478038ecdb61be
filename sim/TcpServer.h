#pragma once

#include "sim/LineModel.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>

#include <optional>

class QTcpSocket;

namespace sim {

class Curtain;
class Gateway;

// Serves the simulated curtain as a network serial server in TCP-server
// mode does: raw RTU frames over one TCP connection; or, given a gateway, as
// a Modbus TCP gateway does: MBAP frames, the curtain behind it. Baud rate
// and parity are the server's business, so the curtain takes every request
// whatever rate it runs at. A new connection replaces the one before, as the
// program opens the port anew for every operation.
//
// As a serial server, its line carries the line's faults of the curtain's
// FaultPlan (the LineModel's), and it forwards what the line delivers as it
// comes, paced at the line's rate (with a latency timer, each batch when the
// timer fires: a serial server's packing timer). As a gateway, the faults
// are on the gateway's serial side, and its replies leave whole.
class TcpServer : public QObject {
    Q_OBJECT

public:
    explicit TcpServer(Curtain *curtain, QObject *parent = nullptr);
    ~TcpServer() override;

    // Requests are MBAP frames from here on, carried out by `gateway` (which
    // stays the caller's).
    void serveAsGateway(Gateway *gateway) { m_gateway = gateway; }

    // Listens on the address and port (0: any free port). False with
    // errorString() when that cannot be had.
    bool listen(const QHostAddress &address, quint16 port);
    quint16 port() const { return m_server.serverPort(); }
    QString errorString() const { return m_error; }

    // Splits HOST:PORT as --tcp takes it; false when it is not of that form.
    static bool parseEndpoint(const QString &text, QHostAddress *address, quint16 *port);

signals:
    void requestReceived(const QByteArray &frame);
    void replyQueued(const QByteArray &reply);

private:
    void onConnection();
    void onReadable();
    void onSilence();
    void onClock();
    void onPace();
    void takeFrames();
    void handleFrame(const QByteArray &frame, qint64 endUs);
    void schedulePace();
    // The faults on the line the server's bytes cross, and its framing:
    // none on a gateway's network.
    const FaultPlan &linePlan() const;
    LineFraming lineFraming() const;
    qint64 nowUs() const { return m_clock.nsecsElapsed() / 1000; }

    Curtain *m_curtain;
    Gateway *m_gateway = nullptr;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QString m_error;
    QByteArray m_rxBuffer;
    qint64 m_rxEndUs = 0; // the last byte in the buffer is through the line then
    LineModel m_line;
    std::optional<qint64> m_moveLineAtUs;
    QElapsedTimer m_clock;
    qint64 m_advancedMs = 0;
    QTimer m_clockTimer;   // moves the curtain's time on
    QTimer m_silenceTimer; // ends a frame whose length its header does not tell
    QTimer m_paceTimer;    // takes what the line delivers when it is due
};

} // namespace sim

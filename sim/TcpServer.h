#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QTimer>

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
    void takeFrames();
    void handleFrame(const QByteArray &frame);
    void sendReply(const QByteArray &bytes, bool moveLine);

    Curtain *m_curtain;
    Gateway *m_gateway = nullptr;
    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QString m_error;
    QByteArray m_rxBuffer;
    QElapsedTimer m_clock;
    qint64 m_advancedMs = 0;
    QTimer m_clockTimer;   // moves the curtain's time on
    QTimer m_silenceTimer; // ends a frame whose length its header does not tell
};

} // namespace sim

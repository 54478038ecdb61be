#pragma once

#include "link/SerialBackend.h"

#include <QObject>
#include <QTcpSocket>

namespace serial {

// A serial line reached over TCP. Through a network serial server in
// TCP-server mode the port is named tcp://HOST:PORT and the socket carries
// the raw RTU bytes both ways; through a Modbus TCP gateway it is named
// modbus-tcp://HOST[:PORT] (port 502 unless given) and carries MBAP frames,
// which the master makes (ModbusMaster). Baud rate and parity are set on the
// server or gateway itself, so open() takes them for the interface's sake
// only.
//
// A server that refuses the connection, a host that cannot be found and a
// connection that is not made within connectTimeoutMs() are a missing port
// (NotFound); errorText() names the host and the system's reason. The
// connection is awaited in an event loop, never by blocking the thread.
// A connection the server drops while open is an unplugged port
// (onFatal(ResourceLost)).
class TcpSerialBackend : public QObject, public SerialBackend {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 3000;
    // The longest a closing connection waits for a request on its way out.
    static constexpr int kDrainMs = 500;

    TcpSerialBackend();
    ~TcpSerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }

    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    int connectTimeoutMs() const { return m_connectTimeoutMs; }

    // A server's or a gateway's, as the port was named when it was opened.
    PortName::Kind portKind() const override { return m_kind; }

private:
    bool connectWithin(const QString &host, quint16 port);
    void onReadyRead();
    void onDropped();

    QTcpSocket m_socket;
    QString m_peer;
    QString m_errorText;
    PortName::Kind m_kind = PortName::Kind::SerialServer;
    bool m_open = false;
    int m_connectTimeoutMs = kConnectTimeoutMs;
};

} // namespace serial

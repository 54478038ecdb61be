#pragma once

#include "link/SerialBackend.h"

#include <QObject>
#include <QTcpSocket>

namespace serial {

// A serial line reached through a network serial server in TCP-server mode:
// the port is named tcp://HOST:PORT and the socket carries the raw RTU bytes
// both ways. Baud rate and parity are set on the server itself, so open()
// takes them for the interface's sake only.
//
// A server that refuses the connection, a host that cannot be found and a
// connection that is not made within kConnectTimeoutMs are a missing port
// (NotFound); errorText() names the host. A connection the server drops
// while open is an unplugged port (onFatal(ResourceLost)).
class TcpSerialBackend : public QObject, public SerialBackend {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 3000;

    TcpSerialBackend();
    ~TcpSerialBackend() override;

    OpenResult open(const QString &portName, int baudRate, char parity) override;
    void close() override;
    bool isOpen() const override;
    void purge() override;
    bool write(const QByteArray &block) override;
    QString errorText() const override { return m_errorText; }

    // True for a port name this backend serves.
    static bool handles(const QString &portName);
    // Splits tcp://HOST:PORT; false when the name is not of that form.
    static bool parse(const QString &portName, QString *host, quint16 *port);

private:
    void onReadyRead();
    void onDropped();

    QTcpSocket m_socket;
    QString m_peer;
    QString m_errorText;
    bool m_open = false;
};

} // namespace serial

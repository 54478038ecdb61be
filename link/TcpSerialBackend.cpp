#include "link/TcpSerialBackend.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

namespace serial {

TcpSerialBackend::TcpSerialBackend()
{
    connect(&m_socket, &QTcpSocket::readyRead, this, &TcpSerialBackend::onReadyRead);
    connect(&m_socket, &QTcpSocket::disconnected, this, &TcpSerialBackend::onDropped);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (m_open && m_socket.state() != QAbstractSocket::ConnectedState)
            onDropped();
    });
}

TcpSerialBackend::~TcpSerialBackend()
{
    onChunk = nullptr;
    onFatal = nullptr;
    close();
}

// The kit's InitPort answers whether the port opened, and every operation
// opens the port in its first step, so the connection is made here, waiting
// at most connectTimeoutMs(). The wait runs the event loop (the window keeps
// painting and the engine's ticks keep coming; the user's input waits until
// the open is over), since a host that does not answer at all keeps it
// waiting the whole time; it is then reported as a missing port. A server
// on the plant network answers within milliseconds.
SerialBackend::OpenResult TcpSerialBackend::open(const QString &portName, int, char)
{
    close();
    m_errorText.clear();
    const PortName name(portName);
    m_kind = name.isGateway() ? PortName::Kind::Gateway : PortName::Kind::SerialServer;
    if (!name.hasAddress()) {
        m_errorText =
            name.isGateway()
                ? QStringLiteral("%1: not a gateway's address (write modbus-tcp://HOST or modbus-tcp://HOST:PORT)")
                      .arg(portName)
                : QStringLiteral("%1: not a network port (write tcp://HOST:PORT)").arg(portName);
        return OpenResult::NotFound;
    }
    m_peer = QStringLiteral("%1:%2").arg(name.host()).arg(name.tcpPort());
    if (!connectWithin(name.host(), name.tcpPort())) {
        m_socket.abort();
        return OpenResult::NotFound;
    }
    // Requests are a few bytes each and must leave at once.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_open = true;
    return OpenResult::Ok;
}

bool TcpSerialBackend::connectWithin(const QString &host, quint16 port)
{
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, &wait, [&] {
        timedOut = true;
        wait.quit();
    });
    const auto connected = connect(&m_socket, &QTcpSocket::connected, &wait, &QEventLoop::quit);
    const auto failed = connect(&m_socket, &QTcpSocket::errorOccurred, &wait, &QEventLoop::quit);
    // Unbuffered: a request goes to the system in the call that writes it,
    // without arming (and waking the event loop for) a write notifier.
    m_socket.connectToHost(host, port, QIODevice::ReadWrite | QIODevice::Unbuffered);
    if (m_socket.state() != QAbstractSocket::ConnectedState && m_socket.state() != QAbstractSocket::UnconnectedState) {
        limit.start(m_connectTimeoutMs);
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    }
    disconnect(connected);
    disconnect(failed);
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        return true;
    m_errorText = timedOut ? QStringLiteral("%1: no connection within %2 s")
                                 .arg(m_peer)
                                 .arg(QString::number(m_connectTimeoutMs / 1000.0, 'g', 3))
                           : QStringLiteral("%1: %2").arg(m_peer, m_socket.errorString());
    return false;
}

// A request handed over just before the operation ended is on its way out:
// it leaves before the connection is dropped.
void TcpSerialBackend::close()
{
    m_open = false;
    if (m_socket.state() == QAbstractSocket::ConnectedState && m_socket.bytesToWrite() > 0)
        m_socket.waitForBytesWritten(kDrainMs);
    if (m_socket.state() != QAbstractSocket::UnconnectedState)
        m_socket.abort();
}

bool TcpSerialBackend::isOpen() const { return m_open; }

// What the server sent and nobody has taken yet cannot answer the next
// request.
void TcpSerialBackend::purge()
{
    if (m_open)
        m_socket.readAll();
}

bool TcpSerialBackend::write(const QByteArray &block)
{
    if (!m_open)
        return false;
    if (m_socket.write(block) != block.size()) {
        m_errorText = QStringLiteral("%1: %2").arg(m_peer, m_socket.errorString());
        return false;
    }
    m_socket.flush();
    return true;
}

void TcpSerialBackend::onReadyRead()
{
    const QByteArray chunk = m_socket.readAll();
    if (m_open && !chunk.isEmpty() && onChunk)
        onChunk(chunk);
    // Unbuffered, the end of the connection shows in the read that finds
    // it, without a signal of its own.
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        onDropped();
}

// The server closed the connection or the network failed: reported once,
// from the event loop, since the kit closes the port on it.
void TcpSerialBackend::onDropped()
{
    if (!m_open)
        return;
    m_errorText = QStringLiteral("%1: the connection was closed (%2)").arg(m_peer, m_socket.errorString());
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_open && onFatal)
                onFatal(Fatal::ResourceLost);
        },
        Qt::QueuedConnection);
}

} // namespace serial

#include "link/TcpSerialBackend.h"

#include <QMetaObject>
#include <QUrl>

namespace serial {

namespace {

const QString kScheme = QStringLiteral("tcp://");

} // namespace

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

bool TcpSerialBackend::handles(const QString &portName)
{
    return portName.startsWith(kScheme, Qt::CaseInsensitive);
}

bool TcpSerialBackend::parse(const QString &portName, QString *host, quint16 *port)
{
    if (!handles(portName))
        return false;
    // QUrl knows bracketed IPv6 addresses and rejects stray characters.
    const QUrl url(portName, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || url.port() <= 0 || !url.path().isEmpty()
        || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return false;
    *host = url.host();
    *port = quint16(url.port());
    return true;
}

// The kit's InitPort answers at once whether the port opened, and every
// operation opens the port in its first step, so the connection is made
// here, waiting at most kConnectTimeoutMs. A server on the plant network
// answers within milliseconds; the wait is long only for a host that does
// not answer at all, which is then reported as a missing port.
SerialBackend::OpenResult TcpSerialBackend::open(const QString &portName, int, char)
{
    close();
    m_errorText.clear();
    QString host;
    quint16 port = 0;
    if (!parse(portName, &host, &port)) {
        m_errorText = QStringLiteral("%1: not a network port (write tcp://HOST:PORT)").arg(portName);
        return OpenResult::NotFound;
    }
    m_peer = QStringLiteral("%1:%2").arg(host).arg(port);
    m_socket.connectToHost(host, port);
    if (!m_socket.waitForConnected(kConnectTimeoutMs)) {
        const bool timedOut = m_socket.error() == QAbstractSocket::SocketTimeoutError;
        m_errorText = timedOut
            ? QStringLiteral("%1: no connection within %2 s").arg(m_peer).arg(kConnectTimeoutMs / 1000)
            : QStringLiteral("%1: %2").arg(m_peer, m_socket.errorString());
        m_socket.abort();
        return OpenResult::NotFound;
    }
    // Requests are a few bytes each and must leave at once.
    m_socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_open = true;
    return OpenResult::Ok;
}

void TcpSerialBackend::close()
{
    m_open = false;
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

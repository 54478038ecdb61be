#include "sim/TcpServer.h"

#include "link/Tick.h"
#include "sim/Curtain.h"
#include "sim/Gateway.h"
#include "sim/ModbusSlave.h"

#include <QTcpSocket>

namespace sim {

namespace {

// The quiet time that ends a request of unknown length.
constexpr int kSilenceMs = 5;

} // namespace

TcpServer::TcpServer(Curtain *curtain, QObject *parent)
    : QObject(parent)
    , m_curtain(curtain)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpServer::onConnection);
    m_clockTimer.setTimerType(Qt::PreciseTimer);
    m_clockTimer.setInterval(kTickIntervalMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &TcpServer::onClock);
    m_silenceTimer.setSingleShot(true);
    connect(&m_silenceTimer, &QTimer::timeout, this, &TcpServer::onSilence);
}

TcpServer::~TcpServer() = default;

bool TcpServer::parseEndpoint(const QString &text, QHostAddress *address, quint16 *port)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool good = false;
    const uint number = text.mid(colon + 1).toUInt(&good);
    if (!good || number > 65535 || !address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

bool TcpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port)) {
        m_error = QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server.errorString());
        return false;
    }
    m_clock.start();
    m_advancedMs = 0;
    m_clockTimer.start();
    return true;
}

void TcpServer::onConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client)
            m_client->deleteLater();
        m_client = socket;
        m_rxBuffer.clear();
        m_silenceTimer.stop();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &TcpServer::onReadable);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TcpServer::onClock()
{
    const qint64 elapsed = m_clock.elapsed();
    m_curtain->advance(int(elapsed - m_advancedMs));
    m_advancedMs = elapsed;
}

void TcpServer::onReadable()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket || socket != m_client) {
        if (socket)
            socket->readAll();
        return;
    }
    m_rxBuffer.append(socket->readAll());
    takeFrames();
}

void TcpServer::takeFrames()
{
    for (;;) {
        const int length = m_gateway ? Gateway::requestLength(m_rxBuffer) : ModbusSlave::requestLength(m_rxBuffer);
        if (length <= 0 || m_rxBuffer.size() < length)
            break;
        const QByteArray frame = m_rxBuffer.left(length);
        m_rxBuffer.remove(0, length);
        handleFrame(frame);
    }
    if (m_rxBuffer.isEmpty())
        m_silenceTimer.stop();
    else
        m_silenceTimer.start(kSilenceMs);
}

void TcpServer::onSilence()
{
    const QByteArray frame = m_rxBuffer;
    m_rxBuffer.clear();
    handleFrame(frame);
}

// The reply leaves whole once the curtain would have finished sending it on
// its serial line: the server forwards what its line delivered.
void TcpServer::handleFrame(const QByteArray &frame)
{
    emit requestReceived(frame);
    const std::optional<Transmission> reply = m_gateway ? m_gateway->handle(frame) : m_curtain->receive(frame);
    if (!reply)
        return;
    emit replyQueued(reply->bytes);
    const int delayMs = int((reply->endUs() + 999) / 1000);
    QTimer::singleShot(delayMs, this, [this, bytes = reply->bytes, move = reply->moveLineAfter] {
        sendReply(bytes, move);
    });
}

void TcpServer::sendReply(const QByteArray &bytes, bool moveLine)
{
    if (m_client && m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(bytes);
    if (moveLine)
        m_curtain->completeLineMove();
}

} // namespace sim

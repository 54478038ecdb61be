/*
 * Carries requests from one TCP client to the simulated curtain and its replies back. Bytes read
 * from the socket pass through the line model into a receive buffer, which is cut into requests by
 * the length their header tells or, failing that, by a quiet gap. A reply is queued in the line
 * model and written when the pace timer finds it due. The microsecond times here count from the
 * clock that listen() starts, and a second timer moves the curtain's own time on from the same
 * clock.
 */
#include "sim/TcpServer.h"

#include "link/Tick.h"
#include "sim/Curtain.h"
#include "sim/Gateway.h"
#include "sim/ModbusSlave.h"
#include "sim/PaceTimer.h"

#include <QTcpSocket>

#include <algorithm>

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
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    m_paceTimer.setSingleShot(true);
    connect(&m_paceTimer, &QTimer::timeout, this, &TcpServer::onPace);
}

TcpServer::~TcpServer() = default;

bool TcpServer::parseEndpoint(const QString &text, QHostAddress *address, quint16 *port)
{
    // The last colon splits, so "[::1]:502" gives "[::1]" and "502". A missing colon (-1) and an
    // empty host (0) are both refused.
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    QString host = text.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    bool good = false;
    const uint number = text.mid(colon + 1).toUInt(&good);
    // The range is checked before the cast, which would turn 65536 into 0. setAddress() takes
    // numeric addresses only, so "localhost" fails; port 0 passes and lets the system choose.
    if (!good || number > 65535 || !address->setAddress(host))
        return false;
    *port = quint16(number);
    return true;
}

bool TcpServer::listen(const QHostAddress &address, quint16 port)
{
    if (!m_server.listen(address, port)) {
        m_error =
            QStringLiteral("cannot listen on %1:%2: %3").arg(address.toString()).arg(port).arg(m_server.errorString());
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
        // deleteLater() leaves the old socket alive until control is back in the event loop. Until
        // then onReadable() tells it from the new one by m_client.
        if (m_client)
            m_client->deleteLater();
        m_client = socket;
        // The start of a request from the previous client must not be joined to the new one's
        // bytes.
        m_rxBuffer.clear();
        m_silenceTimer.stop();
        // Without this, small paced writes could be held back and merged on their way out.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::readyRead, this, &TcpServer::onReadable);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void TcpServer::onClock()
{
    // The curtain advances by measured time, not by the timer's interval: ticks at 12 and 30 ms
    // advance it by 12 and 18, so late ticks add up to no drift.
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
    // The request is taken as it comes; with an echo the curtain answers
    // once the echo is through the line.
    const LineModel::Sent sent = m_line.fromMaster(linePlan(), socket->readAll(), nowUs(), lineFraming());
    m_rxBuffer.append(sent.heard);
    m_rxEndUs = linePlan().echo ? sent.endUs : nowUs();
    schedulePace(); // an echo
    takeFrames();
}

const FaultPlan &TcpServer::linePlan() const
{
    // Static because a reference to it is returned.
    static const FaultPlan network;
    return m_gateway ? network : m_curtain->faults();
}

LineFraming TcpServer::lineFraming() const
{
    const LineSettings line = m_curtain->line();
    return m_gateway ? LineFraming::network() : LineFraming{line.baudRate, line.parity};
}

void TcpServer::takeFrames()
{
    for (;;) {
        const int length = m_gateway ? Gateway::requestLength(m_rxBuffer) : ModbusSlave::requestLength(m_rxBuffer);
        if (length <= 0 || m_rxBuffer.size() < length)
            break;
        const QByteArray frame = m_rxBuffer.left(length);
        m_rxBuffer.remove(0, length);
        // The buffer is already shortened here, so its size is what followed this frame. With two
        // 8-byte requests ending at 100000 us and 500 us a character, the first ended at 96000.
        handleFrame(frame, m_rxEndUs - m_rxBuffer.size() * lineFraming().characterUs());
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
    handleFrame(frame, m_rxEndUs);
}

void TcpServer::handleFrame(const QByteArray &frame, qint64 endUs)
{
    emit requestReceived(frame);
    // Taken before the request is carried out, so the reply goes out with the framing its request
    // came in with.
    const LineFraming framing = lineFraming();
    const std::optional<Transmission> reply = m_gateway ? m_gateway->handle(frame) : m_curtain->receive(frame);
    if (!reply)
        return;
    emit replyQueued(reply->bytes);
    // A reply cannot start before its request is through the line: with an echo, endUs may still
    // lie ahead of now.
    const qint64 quietUs = m_line.fromCurtain(linePlan(), *reply, std::max(endUs, nowUs()), framing);
    if (reply->moveLineAfter)
        m_moveLineAtUs = quietUs;
    schedulePace();
}

void TcpServer::schedulePace()
{
    armPaceTimer(m_paceTimer, m_line.nextHandoverUs(linePlan()), m_moveLineAtUs, nowUs());
}

// The server forwards what its line has delivered as it comes, as a serial
// server does that packs nothing (with a latency timer, each batch as the
// timer releases it). A gateway's reply comes whole.
void TcpServer::onPace()
{
    // One reading serves both checks, and bytes are taken before the line moves. Due bytes leave
    // the line model even when no client is there to get them.
    const qint64 now = nowUs();
    const QByteArray due = m_line.take(linePlan(), now, LineFraming::network());
    if (!due.isEmpty() && m_client && m_client->state() == QAbstractSocket::ConnectedState)
        m_client->write(due);
    if (m_moveLineAtUs && *m_moveLineAtUs <= now) {
        m_curtain->completeLineMove();
        m_moveLineAtUs.reset();
    }
    // The timer is single-shot, so whatever is still waiting needs it armed again.
    schedulePace();
}

} // namespace sim

/*
 * Plays a serial port whose far end is a simulated curtain, on a clock that only tick() moves.
 * write() puts a block on the LineModel and queues it with its arrival time; tick() hands arrived
 * requests to the curtain or the gateway, puts the replies on the line and passes arrived bytes to
 * onChunk. An open port that is unplugged counts as broken until close() or a new open().
 */
#include "sim/SimBackend.h"

#include "link/MbapFrame.h"
#include "link/Tick.h"

#include <algorithm>

namespace sim {

namespace {

// The codes are compared with the curtain's line parity in deliverRequests(), so both must use the
// same numbers.
int parityCode(char parity)
{
    switch (parity) {
    case 'n':
    case 'N': return 0;
    case 'o':
    case 'O': return 1;
    case 'e':
    case 'E': return 2;
    default: return -1;
    }
}

} // namespace

// Members are initialised in the order of their declaration: m_owned before the pointer into it,
// and that before the gateway that uses the curtain. A curtain passed in is not owned and must
// outlive the backend.
SimBackend::SimBackend(Curtain *curtain)
    : m_owned(curtain ? nullptr : std::make_unique<Curtain>())
    , m_curtain(curtain ? curtain : m_owned.get())
    , m_gateway(*m_curtain)
{
}

SimBackend::~SimBackend() = default;

SimBackend::OpenResult SimBackend::open(const QString &portName, int baudRate, char parity)
{
    // Closing first means that a failed open() leaves no earlier port open.
    close();
    if (!m_plugged || portName != m_portName) {
        m_errorText = QStringLiteral("No such file or directory");
        return OpenResult::NotFound;
    }
    if (m_busy) {
        m_errorText = QStringLiteral("Permission denied");
        return OpenResult::AccessDenied;
    }
    m_errorText.clear();
    m_open = true;
    m_broken = false;
    m_baudRate = baudRate;
    m_parity = parityCode(parity);
    return OpenResult::Ok;
}

void SimBackend::close()
{
    m_open = false;
    m_broken = false;
    // What had come in goes with the port; bytes still on the line arrive
    // at whatever port is open when they come.
    m_line.dropArrived(m_nowUs);
}

// Only what has arrived can be discarded: bytes the curtain is still
// sending, or has yet to send, come in after the purge as on a real line.
void SimBackend::purge() { m_line.take(linePlan(), m_nowUs, portFraming()); }

bool SimBackend::write(const QByteArray &block)
{
    if (!m_open || m_broken)
        return false;
    if (m_writeFails) {
        m_errorText = QStringLiteral("Input/output error");
        return false;
    }
    m_written.append(block);
    // Taken before the block goes on the line, so that the silence measured is the one ahead of
    // it.
    const qint64 lineQuietFromUs = std::max(m_line.masterFreeUs(), m_line.lastFarByteUs());
    const LineModel::Sent sent = m_line.fromMaster(linePlan(), block, m_nowUs, portFraming());
    m_silenceBeforeUs.append(sent.startUs - lineQuietFromUs);
    m_requests.push_back({sent.endUs, sent.heard, portFraming()});
    return true;
}

void SimBackend::unplug()
{
    m_plugged = false;
    m_requests.clear();
    m_line.clear();
    if (m_open && !m_broken) {
        // Set before the callback, so that a write() or unplug() made from inside it already finds
        // the port broken.
        m_broken = true;
        m_errorText = QStringLiteral("The device was removed");
        if (onFatal)
            onFatal(Fatal::ResourceLost);
    }
}

void SimBackend::replug(const QString &newName)
{
    unplug();
    m_portName = newName;
    plugIn();
}

void SimBackend::ticks(int count)
{
    for (int k = 0; k < count; ++k)
        tick();
}

void SimBackend::tick()
{
    m_nowUs += 1000LL * kTickIntervalMs;
    m_curtain->advance(kTickIntervalMs);
    // Requests come before the line move, because a reply made here may set a move that is already
    // due in this tick.
    deliverRequests();
    if (m_lineMoveAtUs && *m_lineMoveAtUs <= m_nowUs) {
        m_curtain->completeLineMove();
        m_lineMoveAtUs.reset();
    }
    deliverReply();
}

bool SimBackend::viaGateway() const { return portKind() == serial::PortName::Kind::Gateway; }

const FaultPlan &SimBackend::linePlan() const
{
    // Static because a reference to it is returned.
    static const FaultPlan network;
    return viaGateway() ? network : m_curtain->faults();
}

// Requests that have fully crossed the line by now reach the curtain, if it
// listens at the rate and parity they were sent with.
void SimBackend::deliverRequests()
{
    while (!m_requests.empty() && m_requests.front().arrivesUs <= m_nowUs) {
        const Request request = m_requests.front();
        m_requests.pop_front();
        const LineSettings line = m_curtain->line();
        const LineFraming curtainFraming{line.baudRate, line.parity};
        const bool gateway = viaGateway();
        if (!m_plugged || (!gateway && !curtainFraming.reads(request.framing)))
            continue;
        const std::optional<Transmission> reply =
            gateway ? m_gateway.handle(request.frame) : m_curtain->receive(request.frame);
        if (!reply)
            continue;
        // The reply is timed from the request's arrival, not from the tick that noticed it, so
        // tick length adds no delay.
        const qint64 endUs = m_line.fromCurtain(linePlan(), *reply, request.arrivesUs,
                                                gateway ? LineFraming::network() : curtainFraming);
        if (reply->moveLineAfter)
            m_lineMoveAtUs = endUs;
    }
}

void SimBackend::deliverReply()
{
    // Taken even with no usable port, so that bytes arriving then are lost and not delivered
    // later.
    const QByteArray chunk = m_line.take(linePlan(), m_nowUs, portFraming());
    if (!chunk.isEmpty() && m_open && !m_broken && onChunk)
        onChunk(chunk);
}

} // namespace sim

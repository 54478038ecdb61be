#include "link/ModbusMaster.h"

#include "link/CSerialPort.h"

#include <algorithm>

namespace modbus {

ModbusMaster::ModbusMaster(CSerialPort &port)
    : m_port(port)
{
}

ModbusMaster::State ModbusMaster::state() const
{
    if (!m_rx.isEmpty())
        return State::ReceivingReply;
    return m_inFlight ? State::AwaitingReply : State::Idle;
}

// A gateway's requests are numbered: the transaction id tells its reply from
// a late reply to an earlier request. The id counts on across operations, so
// a reply still under way from the last connection cannot pass for the next.
bool ModbusMaster::send(const Request &rtuRequest, int replyWindowTicks)
{
    const Request request =
        framingOf(m_port.portName()) == Framing::Mbap ? rtuRequest.forGateway(++m_transactionId) : rtuRequest;
    QString reason;
    if (m_inFlight)
        reason = QStringLiteral("line busy: a reply is still awaited");
    else if (!m_port.isOpen())
        reason = m_port.lastError().isEmpty() ? QStringLiteral("port not open") : m_port.lastError();
    else if (!m_port.WriteToPort(reinterpret_cast<const std::uint8_t *>(request.frame.constData()),
                                 int(request.frame.size())))
        reason = m_port.lastError();
    if (!reason.isNull()) {
        if (m_listener)
            m_listener->requestNotSent(request, reason);
        return false;
    }
    // Whatever came before the request cannot be its reply.
    m_rx.clear();
    m_inFlight = request;
    m_windowTicks = replyWindowTicks;
    m_waitedTicks = 0;
    if (m_listener)
        m_listener->requestSent(request);
    return true;
}

void ModbusMaster::OnRxChunk(const std::uint8_t *bytes, int count)
{
    if (count <= 0)
        return;
    m_quietTicks = 0;
    const int taken = std::clamp(count, 0, kBufferSize - int(m_rx.size()));
    m_rx.append(reinterpret_cast<const char *>(bytes), taken);
    takeCompleteFrames();
}

// A gateway's TCP stream may carry two frames in one chunk (a late reply and
// the awaited one): each is taken at the length its header gives. An RTU
// reply is taken with whatever came behind it, which its check ignores.
void ModbusMaster::takeCompleteFrames()
{
    for (;;) {
        const int expected = expectedLength();
        if (expected <= 0 || m_rx.size() < expected)
            return;
        const bool gateway = m_inFlight->framing == Framing::Mbap;
        takeFrame(gateway ? expected : int(m_rx.size()));
        if (!gateway || m_rx.isEmpty())
            return;
    }
}

// Only a reply that begins as the answer to the request in flight is cut at
// its length: anything else (another address, another function, another
// byte count) is heard out to the end and judged whole.
int ModbusMaster::expectedLength() const
{
    if (m_inFlight && m_inFlight->framing == Framing::Mbap) {
        const std::optional<MbapHeader> header = readMbapHeader(m_rx);
        return header && header->plausible() ? header->frameLength() : 0;
    }
    if (!m_inFlight || m_rx.size() < 3)
        return 0;
    const Request &r = *m_inFlight;
    const auto at = [this](int i) { return std::uint8_t(m_rx[i]); };
    if (at(0) != r.address)
        return 0;
    if (at(1) == (r.function | kExceptionBit))
        return 5;
    if (at(1) != r.function)
        return 0;
    if (r.isRead() && at(2) != 2 * r.count)
        return 0;
    return r.replyLength();
}

void ModbusMaster::tick()
{
    if (m_quietTicks < kQuietTicksCeiling)
        ++m_quietTicks;
    if (m_quietTicks >= kQuietTicksForFrame && !m_rx.isEmpty()) {
        if (m_rx.size() >= kMinFrameLength)
            takeFrame(int(m_rx.size()));
        else
            m_rx.clear();
    }
    closeWindowIfDue();
}

// The transaction is over before the listener hears of its reply, so that
// the listener may send the next request at once. Bytes behind the frame
// stay for the next one (sending a request drops them).
void ModbusMaster::takeFrame(int length)
{
    m_lastFrame = m_rx.left(length);
    m_rx.remove(0, length);
    const std::optional<Request> awaited = m_inFlight;
    const Judgement judgement = judgeReply(awaited ? &*awaited : nullptr, m_lastFrame);
    if (judgement.answersRequest())
        m_inFlight.reset();
    if (m_listener)
        m_listener->frameReceived(m_lastFrame, judgement, awaited ? &*awaited : nullptr);
}

// The window counts only while nothing is coming in: a reply that has begun
// is always heard out.
void ModbusMaster::closeWindowIfDue()
{
    if (!m_inFlight || !m_rx.isEmpty())
        return;
    if (++m_waitedTicks < m_windowTicks)
        return;
    const Request missing = *m_inFlight;
    m_inFlight.reset();
    if (m_listener)
        m_listener->replyMissing(missing);
}

void ModbusMaster::reset()
{
    m_inFlight.reset();
    m_rx.clear();
}

} // namespace modbus

#include "link/ModbusMaster.h"

#include "link/CSerialPort.h"
#include "link/PreciseScheduler.h"
#include "link/RtuFraming.h"

#include <QObject>

#include <algorithm>
#include <limits>
#include <utility>

namespace modbus {

namespace {

// Before anything has been on the line, any request may go at once.
constexpr long long kLongAgoUs = -(1LL << 60);

} // namespace

ModbusMaster::ModbusMaster(CSerialPort &port)
    : m_port(port)
    , m_lastByteUs(kLongAgoUs)
    , m_timerContext(std::make_unique<QObject>())
{
    m_scheduler = preciseScheduler(*m_timerContext);
}

ModbusMaster::~ModbusMaster() = default;

ModbusMaster::State ModbusMaster::state() const
{
    if (m_waitingForSilence)
        return State::AwaitingSilence;
    if (!m_rx.isEmpty())
        return State::ReceivingReply;
    return m_inFlight ? State::AwaitingReply : State::Idle;
}

// A gateway keeps the serial line's silence itself (Modbus TCP frames carry
// their length), and a replay has no wire: neither takes line time.
bool ModbusMaster::takesLineTime() const { return m_port.carriesLineTime() && !viaGateway(); }

bool ModbusMaster::viaGateway() const { return m_port.portKind() == serial::PortName::Kind::Gateway; }

int ModbusMaster::gapUs() const
{
    return takesLineTime() ? interFrameGapUs(m_port.baudRate(), characterBits(m_port.parity())) : 0;
}

long long ModbusMaster::silentFromUs() const { return m_lastByteUs + gapUs(); }

// A gateway's requests are numbered: the transaction id tells its reply from
// a late reply to an earlier request. The id counts on across operations, so
// a reply still under way from the last connection cannot pass for the next.
bool ModbusMaster::send(const Request &rtuRequest, int replyWindowTicks, long long replyWindowUs)
{
    const Request request = viaGateway() ? rtuRequest.forGateway(++m_transactionId) : rtuRequest;
    QString reason;
    if (m_inFlight)
        reason = QStringLiteral("line busy: a reply is still awaited");
    else if (!m_port.isOpen())
        reason = m_port.lastError().isEmpty() ? QStringLiteral("port not open") : m_port.lastError();
    if (!reason.isNull()) {
        if (m_listener)
            m_listener->requestNotSent(request, reason);
        return false;
    }
    // Whatever came before the request cannot be its reply.
    m_rx.clear();
    m_inFlight = request;
    m_windowTicks = replyWindowTicks;
    m_windowUs = replyWindowUs;
    m_waitedTicks = 0;
    m_waitingForSilence = true;
    if (m_port.clockUs() >= silentFromUs()) {
        write();
        return m_inFlight.has_value();
    }
    writeWhenSilent();
    return true;
}

void ModbusMaster::writeWhenSilent()
{
    if (!m_waitingForSilence)
        return;
    const long long waitUs = silentFromUs() - m_port.clockUs();
    if (waitUs <= 0) {
        write();
        return;
    }
    if (m_timerArmed || !m_scheduler)
        return; // the armed timer, or the next tick, looks again
    m_timerArmed = true;
    m_scheduler(waitUs, [this] {
        m_timerArmed = false;
        writeWhenSilent();
    });
}

void ModbusMaster::setTimingObserver(LineTimingObserver *observer)
{
    m_timing = observer;
    updateReplyHold();
}

void ModbusMaster::setTickIntervalMs(int ms)
{
    m_tickIntervalMs = ms;
    updateReplyHold();
}

// Half the quiet that ends a frame: bytes held no longer than that cannot
// let a frame fall quiet while its rest waits in the port.
void ModbusMaster::updateReplyHold()
{
    m_port.backend().setReplyHoldMs(m_timing ? 0 : m_tickIntervalMs * kQuietTicksForFrame / 2);
}

void ModbusMaster::write()
{
    m_waitingForSilence = false;
    const Request &request = *m_inFlight;
    QString reason;
    if (!m_port.isOpen())
        reason = m_port.lastError().isEmpty() ? QStringLiteral("port not open") : m_port.lastError();
    else if (!m_port.WriteToPort(reinterpret_cast<const std::uint8_t *>(request.frame.constData()),
                                 int(request.frame.size())))
        reason = m_port.lastError();
    if (!reason.isNull()) {
        const Request notSent = std::exchange(m_inFlight, std::nullopt).value();
        if (m_listener)
            m_listener->requestNotSent(notSent, reason);
        return;
    }
    // The request's last byte leaves the port this long after the write.
    m_writtenAtUs = m_port.clockUs();
    m_lastByteUs = m_writtenAtUs + (takesLineTime() ? characterTimeUs(m_port.baudRate(), characterBits(m_port.parity()),
                                                                      int(request.frame.size()))
                                                    : 0);
    // Whatever came before the request cannot be its reply.
    m_rx.clear();
    m_echoPossible = request.framing == Framing::Rtu;
    m_waitedTicks = 0;
    ++m_requestsWritten;
    // A window in line time closes on time, not at the next tick.
    if (m_windowUs > 0)
        armWindowTimer(m_windowUs);
    if (m_timing)
        m_timing->requestWritten(request, m_writtenAtUs, m_lastByteUs);
    if (m_listener)
        m_listener->requestSent(request);
}

// The scheduler counts whole milliseconds, and a call that came early
// would leave the window to the next tick: the timer is asked for the
// whole milliseconds at or after the window's end, and asked again for
// what is left should it come early all the same.
void ModbusMaster::armWindowTimer(long long delayUs)
{
    if (!m_scheduler)
        return;
    const long long roundedUpUs = (delayUs + 999) / 1000 * 1000;
    m_scheduler(roundedUpUs, [this, written = m_requestsWritten] { closeTimedWindowIfDue(written); });
}

void ModbusMaster::closeTimedWindowIfDue(std::uint64_t written)
{
    if (written != m_requestsWritten || m_windowUs <= 0 || !m_inFlight || m_waitingForSilence)
        return;
    const long long leftUs = m_writtenAtUs + m_windowUs - m_port.clockUs();
    if (leftUs > 0) {
        armWindowTimer(leftUs);
        return;
    }
    closeWindowIfDue();
}

void ModbusMaster::onRxChunk(const std::uint8_t *bytes, int count)
{
    if (count <= 0)
        return;
    const long long nowUs = m_port.clockUs();
    m_lastByteUs = std::max(m_lastByteUs, nowUs);
    if (m_timing)
        m_timing->chunkArrived(nowUs, count);
    // Bytes before the request is written cannot answer it; they only put
    // its start back.
    if (m_waitingForSilence)
        return;
    m_quietTicks = 0;
    const int taken = std::clamp(count, 0, kBufferSize - int(m_rx.size()));
    m_rx.append(reinterpret_cast<const char *>(bytes), taken);
    takeCompleteFrames();
}

void ModbusMaster::takeCompleteFrames()
{
    if (!m_inFlight)
        return;
    if (m_inFlight->framing == Framing::Mbap)
        takeGatewayFrames();
    else
        takeRtuFrames();
}

// A gateway's TCP stream may carry two frames in one chunk (a late reply and
// the awaited one): each is taken at the length its header gives.
void ModbusMaster::takeGatewayFrames()
{
    while (m_inFlight && !m_rx.isEmpty()) {
        const std::optional<MbapHeader> header = readMbapHeader(m_rx);
        if (!header || !header->plausible() || m_rx.size() < header->frameLength())
            return;
        takeFrame(header->frameLength());
    }
}

// A frame that answers the request is taken with whatever came behind it,
// which its check ignores; one that answers another is cut at its own
// length, so that the awaited reply behind it is still heard.
void ModbusMaster::takeRtuFrames()
{
    while (m_inFlight && !m_rx.isEmpty()) {
        const FrontCut cut = cutFront(m_rx, *m_inFlight, m_echoPossible);
        switch (cut.front) {
        case Front::Incomplete: return;
        case Front::Echo:
            m_echoPossible = false;
            m_rx.remove(0, cut.length);
            if (m_timing)
                m_timing->echoDropped();
            if (m_listener)
                m_listener->echoReceived(*m_inFlight);
            break;
        case Front::Garbage:
            m_echoPossible = false;
            takeFrame(cut.length);
            break;
        case Front::Frame:
            m_echoPossible = false;
            takeFrame(judgeReply(&*m_inFlight, m_rx.left(cut.length)).answersRequest() ? int(m_rx.size()) : cut.length);
            break;
        }
    }
}

void ModbusMaster::limitReplyWindow(int ticks)
{
    if (m_inFlight && m_windowUs <= 0)
        m_windowTicks = std::min(m_windowTicks, m_waitedTicks + ticks);
}

void ModbusMaster::tick()
{
    writeWhenSilent();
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

int ModbusMaster::countingTicksAhead() const
{
    if (m_waitingForSilence)
        return 0;
    // The tick that brings the quiet count to kQuietTicksForFrame ends the frame.
    if (!m_rx.isEmpty())
        return std::max(0, kQuietTicksForFrame - 1 - m_quietTicks);
    if (!m_inFlight)
        return std::numeric_limits<int>::max();
    if (m_windowUs > 0)
        return 0;
    // The tick that brings the waited count to the window closes it.
    return std::max(0, m_windowTicks - 1 - m_waitedTicks);
}

// The transaction is over before the listener hears of its reply, so that
// the listener may send the next request at once. Bytes behind the frame
// stay for the next one (sending a request drops them).
void ModbusMaster::takeFrame(int length)
{
    const QByteArray frame = m_rx.left(length);
    m_rx.remove(0, length);
    const std::optional<Request> awaited = m_inFlight;
    const Judgement judgement = judgeReply(awaited ? &*awaited : nullptr, frame);
    if (judgement.answersRequest())
        m_inFlight.reset();
    if (m_timing)
        m_timing->frameJudged(judgement);
    if (m_listener)
        m_listener->frameReceived(frame, judgement, awaited ? &*awaited : nullptr);
}

// The window counts only while nothing is coming in: a reply that has begun
// is always heard out.
void ModbusMaster::closeWindowIfDue()
{
    if (!m_inFlight || m_waitingForSilence || !m_rx.isEmpty())
        return;
    if (m_windowUs > 0 ? m_port.clockUs() - m_writtenAtUs < m_windowUs : ++m_waitedTicks < m_windowTicks)
        return;
    const Request missing = *m_inFlight;
    m_inFlight.reset();
    if (m_timing)
        m_timing->replyMissed();
    if (m_listener)
        m_listener->replyMissing(missing);
}

void ModbusMaster::reset()
{
    m_waitingForSilence = false;
    m_timerArmed = false; // a timer still out finds nothing to write
    m_inFlight.reset();
    m_rx.clear();
}

} // namespace modbus

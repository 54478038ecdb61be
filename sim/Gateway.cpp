/*
 * Turns each MBAP request into an RTU exchange with the curtain on a simulated serial line, and
 * wraps the result in an MBAP reply. requestLength() finds where a request ends in a stream;
 * handle() takes exactly one such frame, answers some cases itself through ownReply() and sends
 * the rest through exchangeOnLine(). The line model, the reply count and the last reply persist
 * between requests.
 */
#include "sim/Gateway.h"

#include "link/MbapFrame.h"
#include "link/ReplyJudgement.h"
#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"

#include <algorithm>

namespace sim {

namespace {

Transmission allAt(QByteArray bytes, qint64 atUs)
{
    Transmission t;
    // The size is read before the bytes are moved out on the next line.
    t.doneUs = QList<qint64>(bytes.size(), atUs);
    t.bytes = std::move(bytes);
    return t;
}

} // namespace

Gateway::Gateway(Curtain &curtain)
    : m_curtain(curtain)
{
}

int Gateway::requestLength(const QByteArray &buffer)
{
    const std::optional<modbus::MbapHeader> header = modbus::readMbapHeader(buffer);
    if (!header)
        return 0;
    return header->plausible() ? header->frameLength() : -1;
}

// The reply leaves whole once the curtain's reply has fully arrived on the
// gateway's line: a gateway forwards frames, not bytes.
std::optional<Transmission> Gateway::handle(const QByteArray &request)
{
    const std::optional<modbus::MbapHeader> header = modbus::readMbapHeader(request);
    if (!header || !header->plausible() || header->frameLength() != request.size() || m_faults.mute)
        return std::nullopt;
    if (m_faults.pathUnavailable)
        return ownReply(request, modbus::kGatewayPathUnavailable, 0);
    const qint64 timeoutUs = 1000LL * kTargetTimeoutMs;
    // The serial line is not used here; the exception is merely timed at 200 ms, as if the wait
    // had run out.
    if (header->unitId != m_curtain.line().address)
        return ownReply(request, modbus::kGatewayTargetFailed, timeoutUs);

    const std::optional<LineReply> onLine = exchangeOnLine(modbus::rtuFromMbap(request));
    if (!onLine || !ModbusSlave::crcValid(onLine->bytes))
        return ownReply(request, modbus::kGatewayTargetFailed, timeoutUs);
    std::uint16_t id = header->transactionId;
    // Only forwarded replies count, so the gateway's own exceptions do not advance the every-n-th
    // faults.
    ++m_replies;
    const auto every = [this](int n) { return n > 0 && m_replies % n == 0; };
    if (every(m_faults.wrongTransactionEvery))
        --id;
    QByteArray bytes = modbus::mbapFromRtu(onLine->bytes, id);
    // Read before m_lastReply is overwritten below. The first forwarded reply has no predecessor,
    // so nothing goes ahead of it.
    const QByteArray late = every(m_faults.staleReplyEvery) ? m_lastReply : QByteArray();
    m_lastReply = bytes;
    Transmission reply = allAt(late + bytes, onLine->endUs);
    reply.moveLineAfter = onLine->moveLineAfter;
    return reply;
}

std::optional<Gateway::LineReply> Gateway::exchangeOnLine(const QByteArray &rtuRequest)
{
    // A copy, so switching off echo and latency leaves the curtain's own plan as it was.
    FaultPlan plan = m_curtain.faults();
    plan.echo = false;
    plan.adapterLatencyMs = 0;
    const LineSettings settings = m_curtain.line();
    const LineFraming framing{settings.baudRate, settings.parity};

    // Each exchange starts on a quiet line; times are taken from the end of
    // the request.
    m_line.clear();
    // Clearing the line keeps its busy times, so the new request still starts after the last byte
    // of earlier traffic, even discarded noise. Before any traffic those times are negative, and
    // the start is 0.
    const qint64 quietFromUs = std::max<qint64>(0, std::max(m_line.masterFreeUs(), m_line.lastFarByteUs()));
    const LineModel::Sent sent = m_line.fromMaster(plan, rtuRequest, quietFromUs, framing);
    const std::optional<Transmission> reply = m_curtain.receive(sent.heard);
    if (!reply)
        return std::nullopt;
    m_line.fromCurtain(plan, *reply, sent.endUs, framing);

    // The wait runs from the end of the request, so a long request does not shorten it.
    const qint64 deadlineUs = sent.endUs + 1000LL * kTargetTimeoutMs;
    LineReply got{{}, 0, reply->moveLineAfter};
    const auto complete = [&got] {
        // A length of 0 or less means the bytes so far do not yet tell it, so reading goes on.
        const int length = ModbusSlave::replyLength(got.bytes);
        return length > 0 && got.bytes.size() >= length;
    };
    while (const std::optional<qint64> next = m_line.nextHandoverUs(plan)) {
        if (*next > deadlineUs || complete())
            break;
        // One byte at a time, so reading stops exactly at the reply's last byte and endUs is that
        // byte's arrival, not that of a following copy or noise.
        got.bytes += m_line.take(plan, *next, framing, 1);
        got.endUs = *next - sent.endUs;
    }
    m_line.clear();
    // A reply cut off by the deadline counts as none, and handle() turns it into exception 0x0B.
    if (!complete())
        return std::nullopt;
    return got;
}

// The request must already have passed the header checks in handle(), since the header is
// dereferenced unchecked. The exception is built as RTU, then rewrapped under the request's own
// transaction id.
Transmission Gateway::ownReply(const QByteArray &request, quint8 code, qint64 afterUs) const
{
    const QByteArray rtuRequest = modbus::rtuFromMbap(request);
    const std::optional<modbus::MbapHeader> header = modbus::readMbapHeader(request);
    return allAt(modbus::mbapFromRtu(ModbusSlave::exceptionReply(rtuRequest, code), header->transactionId), afterUs);
}

} // namespace sim

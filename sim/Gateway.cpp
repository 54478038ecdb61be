#include "sim/Gateway.h"

#include "link/MbapFrame.h"
#include "link/ReplyJudgement.h"
#include "sim/Curtain.h"
#include "sim/ModbusSlave.h"

namespace sim {

namespace {

Transmission allAt(QByteArray bytes, qint64 atUs)
{
    Transmission t;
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
    if (header->unitId != m_curtain.line().address)
        return ownReply(request, modbus::kGatewayTargetFailed, timeoutUs);

    const std::optional<Transmission> onLine = m_curtain.receive(modbus::rtuFromMbap(request));
    if (!onLine || !ModbusSlave::crcValid(onLine->bytes))
        return ownReply(request, modbus::kGatewayTargetFailed, timeoutUs);
    std::uint16_t id = header->transactionId;
    ++m_replies;
    const auto every = [this](int n) { return n > 0 && m_replies % n == 0; };
    if (every(m_faults.wrongTransactionEvery))
        --id;
    QByteArray bytes = modbus::mbapFromRtu(onLine->bytes, id);
    const QByteArray late = every(m_faults.staleReplyEvery) ? m_lastReply : QByteArray();
    m_lastReply = bytes;
    Transmission reply = allAt(late + bytes, onLine->endUs());
    reply.moveLineAfter = onLine->moveLineAfter;
    return reply;
}

Transmission Gateway::ownReply(const QByteArray &request, quint8 code, qint64 afterUs) const
{
    const QByteArray rtuRequest = modbus::rtuFromMbap(request);
    const std::optional<modbus::MbapHeader> header = modbus::readMbapHeader(request);
    return allAt(modbus::mbapFromRtu(ModbusSlave::exceptionReply(rtuRequest, code), header->transactionId), afterUs);
}

} // namespace sim

#include "sim/LineModel.h"

#include <algorithm>

namespace sim {

namespace {

// The gap before a reply's copy, and before a noise burst, and the burst's
// length: short enough to land in the master's next exchange.
constexpr int kCopyGapMinMs = 5, kCopyGapMaxMs = 20;
constexpr int kNoiseGapMinMs = 2, kNoiseGapMaxMs = 20;
constexpr int kNoiseMinBytes = 3, kNoiseMaxBytes = 20;

} // namespace

void LineModel::seedFrom(const FaultPlan &plan)
{
    if (m_seeded && m_seed == plan.seed)
        return;
    m_bitErrors.seed(plan.seed);
    m_shapes.seed(plan.seed ^ 0x5EED5EEDu);
    m_seed = plan.seed;
    m_seeded = true;
}

// Draws only while bit errors are on, so that switching them on does not
// change what the other faults do.
char LineModel::damaged(const FaultPlan &plan, char byte)
{
    if (plan.bitErrorRate <= 0.0 || m_bitErrors.bounded(1.0) >= plan.bitErrorRate)
        return byte;
    return static_cast<char>(byte ^ (1 << m_bitErrors.bounded(8)));
}

void LineModel::arrive(qint64 atUs, char value, const LineFraming &framing)
{
    const Byte byte{atUs, value, framing};
    if (m_toMaster.empty() || m_toMaster.back().atUs <= atUs) {
        m_toMaster.push_back(byte);
        return;
    }
    const auto later = std::upper_bound(m_toMaster.begin(), m_toMaster.end(), atUs,
                                        [](qint64 at, const Byte &b) { return at < b.atUs; });
    m_toMaster.insert(later, byte);
}

LineModel::Sent LineModel::fromMaster(const FaultPlan &plan, const QByteArray &bytes, qint64 nowUs,
                                      const LineFraming &framing)
{
    seedFrom(plan);
    const qint64 character = framing.characterUs();
    Sent sent;
    sent.startUs = std::max(nowUs, m_masterFreeUs);
    sent.heard.reserve(bytes.size());
    for (int k = 0; k < bytes.size(); ++k) {
        const char onLine = damaged(plan, bytes.at(k));
        sent.heard.append(onLine);
        // The transceiver's receiver hears the bus its own driver drives.
        if (plan.echo)
            arrive(sent.startUs + (k + 1) * character, onLine, framing);
    }
    sent.endUs = sent.startUs + bytes.size() * character;
    m_masterFreeUs = sent.endUs;
    return sent;
}

qint64 LineModel::fromCurtain(const FaultPlan &plan, const Transmission &reply, qint64 requestEndUs,
                              const LineFraming &framing)
{
    if (reply.bytes.isEmpty())
        return std::max(requestEndUs, m_curtainFreeUs);
    seedFrom(plan);
    ++m_replies;
    const qint64 character = framing.characterUs();
    qint64 offset = requestEndUs + (strikes(plan.lateReplyEvery) ? 1000LL * plan.lateReplyMs : 0);
    // The curtain has one transmitter: a reply goes out once the one before is.
    const qint64 firstStart = offset + reply.doneUs.first() - character;
    if (firstStart < m_curtainFreeUs)
        offset += m_curtainFreeUs - firstStart;
    qint64 end = sendCopy(plan, reply, offset, framing);
    if (strikes(plan.duplicateEvery)) {
        const qint64 gapUs = 1000LL * m_shapes.bounded(kCopyGapMinMs, kCopyGapMaxMs + 1);
        end = sendCopy(plan, reply, end + gapUs + character - reply.doneUs.first(), framing);
    }
    m_curtainFreeUs = end;
    m_lastFarByteUs = std::max(m_lastFarByteUs, end);
    if (strikes(plan.noiseBurstEvery))
        sendNoise(end, framing);
    return end;
}

qint64 LineModel::sendCopy(const FaultPlan &plan, const Transmission &reply, qint64 offsetUs,
                           const LineFraming &framing)
{
    for (int k = 0; k < reply.bytes.size(); ++k)
        arrive(offsetUs + reply.doneUs.at(k), damaged(plan, reply.bytes.at(k)), framing);
    return offsetUs + reply.endUs();
}

void LineModel::sendNoise(qint64 afterUs, const LineFraming &framing)
{
    qint64 at = afterUs + 1000LL * m_shapes.bounded(kNoiseGapMinMs, kNoiseGapMaxMs + 1);
    const int count = m_shapes.bounded(kNoiseMinBytes, kNoiseMaxBytes + 1);
    for (int k = 0; k < count; ++k) {
        at += framing.characterUs();
        arrive(at, static_cast<char>(m_shapes.bounded(256)), framing);
    }
    m_lastFarByteUs = std::max(m_lastFarByteUs, at);
}

QByteArray LineModel::take(const FaultPlan &plan, qint64 nowUs, const LineFraming &port, int limit)
{
    QByteArray out;
    const auto handOver = [&] {
        const Byte &byte = m_toMaster.front();
        out.append(port.reads(byte.framing) ? byte.value : '\0');
        m_toMaster.pop_front();
    };
    if (plan.adapterLatencyMs <= 0) {
        while (!m_toMaster.empty() && m_toMaster.front().atUs <= nowUs && out.size() < limit)
            handOver();
        return out;
    }
    // The adapter's latency timer starts with the first byte it holds; when
    // it fires, everything that has come by then goes to the port at once.
    const qint64 latencyUs = 1000LL * plan.adapterLatencyMs;
    while (!m_toMaster.empty() && m_toMaster.front().atUs + latencyUs <= nowUs) {
        const qint64 fired = m_toMaster.front().atUs + latencyUs;
        while (!m_toMaster.empty() && m_toMaster.front().atUs <= fired)
            handOver();
    }
    return out;
}

std::optional<qint64> LineModel::nextHandoverUs(const FaultPlan &plan) const
{
    if (m_toMaster.empty())
        return std::nullopt;
    return m_toMaster.front().atUs + 1000LL * std::max(0, plan.adapterLatencyMs);
}

void LineModel::dropArrived(qint64 nowUs)
{
    while (!m_toMaster.empty() && m_toMaster.front().atUs <= nowUs)
        m_toMaster.pop_front();
}

} // namespace sim

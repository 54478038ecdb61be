/*
 * Decides per exchange which faults strike, rewrites the finished reply to match and gives each
 * byte its arrival time. Only decide() touches the exchange count and the generator; its Decision
 * is then handed to alter(), whose result goes to schedule(). The drop and exception decisions are
 * only reported here, for the caller to act on.
 */
#include "sim/FaultInjector.h"

#include "sim/ModbusSlave.h"

namespace sim {

void FaultInjector::reset()
{
    // With the seeded mark gone too, the next decide() reseeds, so the same plan replays the same
    // faults.
    m_exchanges = 0;
    m_seeded = false;
}

bool FaultInjector::strikes(const FaultRate &rate)
{
    bool hit = rate.everyNth > 0 && m_exchanges % rate.everyNth == 0;
    // Draw only for knobs that use a probability, so that switching one on
    // does not change what the others do.
    if (rate.probability > 0.0 && m_random.bounded(1.0) < rate.probability)
        hit = true;
    return hit;
}

FaultInjector::Decision FaultInjector::decide(const FaultPlan &plan)
{
    if (!m_seeded || m_seed != plan.seed) {
        m_random.seed(plan.seed);
        m_seed = plan.seed;
        m_seeded = true;
    }
    // Counted before the checks, so the first exchange is 1 and everyNth = 3 strikes exchanges 3,
    // 6 and 9.
    ++m_exchanges;
    Decision d;
    // All four share one generator, so reordering these calls changes which exchanges a given seed
    // hits.
    d.exception = strikes(plan.exception);
    d.drop = strikes(plan.drop);
    d.corruptCrc = strikes(plan.corruptCrc);
    d.wrongAddress = strikes(plan.wrongAddress);
    return d;
}

QByteArray FaultInjector::alter(const QByteArray &request, QByteArray reply, const Decision &decision,
                                const FaultPlan &plan, int ownAddress)
{
    const quint8 function = static_cast<quint8>(reply.at(1));
    if (plan.flipRegister >= 0 && (function == 0x03 || function == 0x04)) {
        const int start = (static_cast<quint8>(request.at(2)) << 8) | static_cast<quint8>(request.at(3));
        const int count = (static_cast<quint8>(request.at(4)) << 8) | static_cast<quint8>(request.at(5));
        // A read from 0x4000 with flipRegister 0x4002 gives slot 2, whose high and low bytes are
        // reply bytes 7 and 8.
        const int slot = plan.flipRegister - start;
        if (slot >= 0 && slot < count) {
            reply[3 + 2 * slot] = static_cast<char>(reply.at(3 + 2 * slot) ^ (plan.flipMask >> 8));
            reply[4 + 2 * slot] = static_cast<char>(reply.at(4 + 2 * slot) ^ (plan.flipMask & 0xFF));
        }
    }
    if (decision.wrongAddress) {
        // Stays within 1..247: address 65 becomes 66, and 247 wraps to 1.
        const int other = plan.wrongAddressValue >= 0 ? plan.wrongAddressValue : (ownAddress % 247) + 1;
        reply[0] = static_cast<char>(other);
    }
    // The CRC is renewed over the altered bytes, so a flipped register or address arrives as a
    // valid frame; deliberate CRC damage must therefore come after this.
    reply = ModbusSlave::withCrc(reply.left(reply.size() - 2));
    if (decision.corruptCrc)
        reply[reply.size() - 1] = static_cast<char>(reply.at(reply.size() - 1) ^ 0x5A);
    return reply;
}

Transmission FaultInjector::schedule(const QByteArray &reply, const FaultPlan &plan, int baudRate, bool withParity,
                                     int responseDelayMs)
{
    Transmission t;
    t.bytes = reply;
    const qint64 character = characterTimeUs(baudRate, withParity);
    qint64 at = 1000LL * (responseDelayMs + plan.extraDelayMs);
    for (int k = 0; k < reply.size(); ++k) {
        if (plan.chunkBytes > 0 && k > 0 && k % plan.chunkBytes == 0)
            at += 1000LL * plan.chunkGapMs;
        at += character;
        t.doneUs.append(at);
    }
    return t;
}

} // namespace sim

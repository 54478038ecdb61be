#pragma once

#include "sim/FaultPlan.h"
#include "sim/Transmission.h"

#include <QByteArray>
#include <QRandomGenerator>

namespace sim {

// Carries out a FaultPlan on the curtain's replies: decides for every
// exchange which faults strike (by count and by the seeded generator), alters
// the reply accordingly, and lays its bytes out in time.
class FaultInjector {
public:
    struct Decision {
        bool drop = false;
        bool corruptCrc = false;
        bool wrongAddress = false;
        bool exception = false;
    };

    // Called once for every request the curtain answers.
    Decision decide(const FaultPlan &plan);

    // Applies the decided alterations and the read-back alteration to a reply.
    static QByteArray alter(const QByteArray &request, QByteArray reply, const Decision &decision,
                            const FaultPlan &plan, int ownAddress);

    // Times each byte: response delay, pacing at the baud rate, chunk gaps.
    static Transmission schedule(const QByteArray &reply, const FaultPlan &plan, int baudRate, bool withParity,
                                 int responseDelayMs);

    // Starts counting afresh.
    void reset();

private:
    bool strikes(const FaultRate &rate);

    qint64 m_exchanges = 0;
    quint32 m_seed = 0;
    bool m_seeded = false;
    QRandomGenerator m_random;
};

} // namespace sim

#pragma once

#include "sim/FaultPlan.h"
#include "sim/Transmission.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

#include <climits>
#include <deque>
#include <optional>

namespace sim {

// How characters are framed on a serial line: the rate and the parity bit.
// A receiver reads only characters framed as it expects them.
struct LineFraming {
    // Parity a pseudo-terminal cannot tell: it does not carry the parity bit.
    static constexpr int kAnyParity = -2;

    int baudRate = 19200; // 0: not a serial line (a network connection): nothing to mismatch
    int parity = 0;       // 0 none, 1 odd, 2 even, -1 mark or space, kAnyParity

    // Bytes go over a network connection whole, at no line rate.
    static LineFraming network() { return {0, kAnyParity}; }

    bool reads(const LineFraming &sent) const
    {
        if (baudRate == 0 || sent.baudRate == 0)
            return true;
        return baudRate == sent.baudRate &&
               (parity == kAnyParity || sent.parity == kAnyParity || parity == sent.parity);
    }
    qint64 characterUs() const
    {
        return baudRate == 0 ? 0 : characterTimeUs(baudRate, parity != 0 && parity != kAnyParity);
    }
};

// The serial line between the master and the curtain, as every server of the
// simulator carries it: the master's bytes paced at its rate, the curtain's
// replies as the curtain timed them, and the line's faults of the FaultPlan
// on top: RS-485 local echo, bit errors both ways, noise bursts, duplicated
// and late replies, and a USB adapter's latency timer on the master's side.
// It keeps no clock of its own: the caller tells it the time (line time in
// the tests, the server's clock elsewhere), in microseconds. Everything
// random follows from the plan's seed.
class LineModel {
public:
    // The master's bytes on the line: what a listener on the line hears
    // (after bit errors), and when the first starts and the last has arrived.
    struct Sent {
        QByteArray heard;
        qint64 startUs = 0;
        qint64 endUs = 0;
    };

    // The master sends `bytes` at nowUs, or once its transmitter is free.
    // With echo its own port hears them come back as they go out.
    Sent fromMaster(const FaultPlan &plan, const QByteArray &bytes, qint64 nowUs, const LineFraming &framing);

    // The curtain sends its reply, timed from the end of the request at
    // requestEndUs; a reply waits for the curtain's reply before it to be
    // out. Returns when the curtain's transmitter falls quiet again (after
    // any copy of the reply).
    qint64 fromCurtain(const FaultPlan &plan, const Transmission &reply, qint64 requestEndUs,
                       const LineFraming &framing);

    // What the master's port hands over by nowUs, read with the port's
    // framing: a character framed otherwise (another rate or parity) is
    // read with a framing error, which a port hands over as a 0x00 byte.
    // Without a latency timer at most `limit` bytes, the rest stay for the
    // next call; with one, each batch the adapter releases comes whole.
    QByteArray take(const FaultPlan &plan, qint64 nowUs, const LineFraming &port, int limit = INT_MAX);
    // When take() next has something to hand over.
    std::optional<qint64> nextHandoverUs(const FaultPlan &plan) const;

    // Bytes that have arrived by nowUs, held by the adapter or not, are
    // lost (the port was closed); those still on their way come later.
    void dropArrived(qint64 nowUs);
    // Everything on its way is lost (the adapter was pulled).
    void clear() { m_toMaster.clear(); }

    int pendingBytes() const { return static_cast<int>(m_toMaster.size()); }
    // The master's transmitter is busy until then.
    qint64 masterFreeUs() const { return m_masterFreeUs; }
    // The last byte the far side put on the line (a reply, a copy, noise).
    qint64 lastFarByteUs() const { return m_lastFarByteUs; }

private:
    struct Byte {
        qint64 atUs; // fully arrived at the master's adapter
        char value;
        LineFraming framing;
    };

    static constexpr qint64 kLongAgoUs = -3'600'000'000LL;

    void seedFrom(const FaultPlan &plan);
    char damaged(const FaultPlan &plan, char byte);
    void arrive(qint64 atUs, char value, const LineFraming &framing);
    qint64 sendCopy(const FaultPlan &plan, const Transmission &reply, qint64 offsetUs, const LineFraming &framing);
    void sendNoise(qint64 afterUs, const LineFraming &framing);
    bool strikes(int everyNth) const { return everyNth > 0 && m_replies % everyNth == 0; }

    std::deque<Byte> m_toMaster; // in order of arrival
    qint64 m_masterFreeUs = kLongAgoUs;
    qint64 m_curtainFreeUs = kLongAgoUs;
    qint64 m_lastFarByteUs = kLongAgoUs;
    qint64 m_replies = 0;

    // One generator for the bit errors and one for the rest, so that
    // switching on noise or duplicates leaves the bit errors where they were.
    bool m_seeded = false;
    quint32 m_seed = 0;
    QRandomGenerator m_bitErrors;
    QRandomGenerator m_shapes;
};

} // namespace sim

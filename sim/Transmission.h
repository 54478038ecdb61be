#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace sim {

// A reply on its way back to the master: its bytes and, for each byte, the
// moment it has fully arrived, in microseconds after the end of the request.
// The times include the curtain's response delay, the pacing at the line's
// baud rate and any gaps a fault puts between chunks.
struct Transmission {
    QByteArray bytes;
    QList<qint64> doneUs;
    // The reply acknowledges new serial settings: the curtain moves to them
    // once the last byte is out (Curtain::completeLineMove).
    bool moveLineAfter = false;

    qint64 endUs() const { return doneUs.isEmpty() ? 0 : doneUs.last(); }
};

// Line time of one character: start bit, 8 data bits, parity bit if any,
// one stop bit.
inline qint64 characterTimeUs(int baudRate, bool withParity)
{
    return (1000000LL * (withParity ? 11 : 10) + baudRate - 1) / baudRate;
}

} // namespace sim

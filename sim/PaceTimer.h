#pragma once

#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace sim {

// Wakes a server of the simulator when its line next has bytes to hand over
// or the curtain is due to move to new serial settings, whichever comes
// first, and a millisecond from now at the soonest, so that a reply goes
// out piece by piece. A timer already set for sooner is left alone; with
// nothing due it stops.
inline void armPaceTimer(QTimer &timer, std::optional<qint64> handoverUs, std::optional<qint64> lineMoveUs,
                         qint64 nowUs)
{
    std::optional<qint64> dueUs = handoverUs;
    if (lineMoveUs)
        dueUs = std::min(dueUs.value_or(*lineMoveUs), *lineMoveUs);
    if (!dueUs) {
        timer.stop();
        return;
    }
    const qint64 waitMs = std::max<qint64>(1, (*dueUs - nowUs + 999) / 1000);
    if (!timer.isActive() || timer.remainingTime() > waitMs)
        timer.start(static_cast<int>(waitMs));
}

} // namespace sim

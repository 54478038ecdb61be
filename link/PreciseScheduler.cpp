#include "link/PreciseScheduler.h"

#include <QAbstractEventDispatcher>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <chrono>

namespace modbus {

Scheduler preciseScheduler(QObject &context)
{
    return [&context](long long delayUs, std::function<void()> call) {
        // A thread without an event loop never runs a timer (ticks driven
        // by hand): the caller's next tick looks again instead.
        if (!QAbstractEventDispatcher::instance(context.thread()))
            return;
        const std::chrono::milliseconds wholeMs(delayUs > 0 ? delayUs / 1000 : 0);
        QTimer::singleShot(wholeMs, Qt::PreciseTimer, &context, std::move(call));
    };
}

} // namespace modbus

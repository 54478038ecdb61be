#include "link/PreciseScheduler.h"

#include <QObject>
#include <QTimer>

#include <chrono>

namespace modbus {

Scheduler preciseScheduler(QObject &context)
{
    return [&context](long long delayUs, std::function<void()> call) {
        const std::chrono::milliseconds wholeMs(delayUs > 0 ? delayUs / 1000 : 0);
        QTimer::singleShot(wholeMs, Qt::PreciseTimer, &context, std::move(call));
    };
}

} // namespace modbus

#pragma once

#include "link/LineTiming.h"

class QObject;

namespace modbus {

// A Scheduler on Qt's precise timers, whose calls are dropped when `context`
// goes. Qt times in whole milliseconds: a call waits the whole milliseconds
// of its delay, so it may come up to a millisecond early; a caller that
// must not be early checks its clock and asks again for what is left.
Scheduler preciseScheduler(QObject &context);

} // namespace modbus

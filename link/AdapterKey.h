#pragma once

#include "link/PortDescription.h"

#include <QString>

namespace serial {

// The name what is kept for an adapter (the line check's tuning) is kept
// under, the same whichever ttyUSBn or COMn the adapter comes back as:
// "usb-serial:" and its USB serial number, else its stable name (the
// /dev/serial/by-id link, the device's instance id), else the port's own
// name (a pseudo-terminal, a network port).
QString adapterKey(const QString &portName, const PortDescription &description);

// The USB serial number in an adapter's description as adapterText() writes
// it; empty when it names none.
QString serialNumberIn(const QString &adapterText);

} // namespace serial

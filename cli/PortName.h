#pragma once

#include <QString>

// The port named with --port, as the serial kit is to open it.
namespace PortName {

// The device of a name the system gives one of its ports, named by that
// name alone: "/dev/ttyUSB0" for "ttyUSB0" on Unix (where the serial kit
// looks for a bare name), "COM3" for "COM3" on Windows. Empty for any other
// name.
QString systemDevice(const QString &name);

} // namespace PortName

#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The demo: a simulated curtain served on a pseudo-terminal inside the
// program, answering at the connection panel's defaults (address 65,
// 19200 baud, no parity). Returns the curtain (kept alive by the caller) and
// the device path to list first; null when no pseudo-terminal could be made.
std::unique_ptr<QObject> startDemoCurtain(QString *devicePath);

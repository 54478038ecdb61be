#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The demo: a simulated curtain served inside the program, answering at the
// connection panel's defaults (address 65, 19200 baud, no parity). Returns
// the curtain (kept alive by the caller) and the port name to list first;
// null when it could not be served.
//
// On Linux the curtain is on a pseudo-terminal and reached through the real
// serial port code; Windows has no pseudo-terminals, and serves it as a
// network serial server on 127.0.0.1 (see startNetworkDemoCurtain()).
std::unique_ptr<QObject> startDemoCurtain(QString *portName);

// The demo curtain over TCP on 127.0.0.1 at a free port, listed as
// "tcp://127.0.0.1:PORT".
std::unique_ptr<QObject> startNetworkDemoCurtain(QString *portName);

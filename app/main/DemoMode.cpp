#include "app/main/DemoMode.h"

#include "sim/PtyServer.h"

#include <cstdio>

// The server's own curtain starts at address 65, 19200 baud, no parity:
// the settings the connection panel shows on a first start.
std::unique_ptr<QObject> startDemoCurtain(QString *devicePath)
{
    devicePath->clear();
    auto server = std::make_unique<sim::PtyServer>();
    if (!server->start()) {
        std::fprintf(stderr, "kestra: %s\n", qPrintable(server->errorString()));
        return nullptr;
    }
    *devicePath = server->slavePath();
    return server;
}

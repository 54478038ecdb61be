#include "app/main/DemoMode.h"

#include "sim/Curtain.h"
#include "sim/TcpServer.h"
#ifndef Q_OS_WIN
#include "sim/unix/PtyServer.h"
#endif

#include <QHostAddress>

#include <cstdio>

namespace {

// The network server serves a curtain it does not own.
class NetworkDemoCurtain : public QObject {
public:
    sim::Curtain curtain;
    sim::TcpServer server{&curtain};
};

} // namespace

// The servers' curtains start at address 65, 19200 baud, no parity: the
// settings the connection panel shows on a first start.
std::unique_ptr<QObject> startNetworkDemoCurtain(QString *portName)
{
    portName->clear();
    auto demo = std::make_unique<NetworkDemoCurtain>();
    if (!demo->server.listen(QHostAddress::LocalHost, 0)) {
        std::fprintf(stderr, "kestra: %s\n", qPrintable(demo->server.errorString()));
        return nullptr;
    }
    *portName = QStringLiteral("tcp://127.0.0.1:%1").arg(demo->server.port());
    return demo;
}

std::unique_ptr<QObject> startDemoCurtain(QString *portName)
{
#ifdef Q_OS_WIN
    return startNetworkDemoCurtain(portName); // Windows has no pseudo-terminals
#else
    portName->clear();
    auto server = std::make_unique<sim::PtyServer>();
    if (!server->start()) {
        std::fprintf(stderr, "kestra: %s\n", qPrintable(server->errorString()));
        return nullptr;
    }
    *portName = server->slavePath();
    return server;
#endif
}

// kestra-sim: a simulated light curtain on a pseudo-terminal or over TCP.

#include "KestraVersion.h"
#include "sim/ConsoleReport.h"
#include "sim/Curtain.h"
#include "sim/Gateway.h"
#include "sim/InterruptSignal.h"
#include "sim/PtyService.h"
#include "sim/SimOptions.h"
#include "sim/TcpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

namespace {

// Raw RTU as a network serial server carries it, or MBAP as a Modbus TCP
// gateway does.
int serveOverTcp(QCoreApplication &app, sim::Curtain &curtain, const sim::SimOptions &options)
{
    // The gateway's endpoint wins if both are set.
    const bool gatewayMode = !options.gatewayEndpoint.isEmpty();
    QHostAddress address;
    quint16 port = 0;
    sim::TcpServer::parseEndpoint(gatewayMode ? options.gatewayEndpoint : options.tcpEndpoint, &address, &port);
    sim::TcpServer server(&curtain);
    // Built in either mode, but the server uses it only after serveAsGateway(). The server keeps a
    // bare pointer, so the gateway has to live as long as requests are served; both stay on this
    // stack frame until app.exec() returns.
    sim::Gateway gateway(curtain);
    gateway.faults() = options.gatewayFaults;
    if (gatewayMode)
        server.serveAsGateway(&gateway);
    if (!server.listen(address, port)) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    // Connected before the event loop runs, and requests are handled only from there, so the first
    // one is logged too.
    if (options.verbose)
        sim::ConsoleReport::logRequestsAndReplies(server);
    // An IPv6 address needs its brackets back, or its colons would run into the port: ::1 with
    // port 502 prints as [::1]:502, which parseEndpoint() can read again.
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
                             ? QStringLiteral("[%1]").arg(address.toString())
                             : address.toString();
    // The port is asked of the server because a requested port 0 becomes a real one only on
    // listening. Qt::endl flushes, so a program reading the output through a pipe sees the address
    // before serving begins.
    QTextStream(stdout) << (gatewayMode ? "modbus-tcp://" : "tcp://") << host << ':' << server.port() << Qt::endl;
    sim::ConsoleReport::describe(curtain, gatewayMode
                                              ? QStringLiteral(" behind a Modbus TCP gateway (unit id = address)")
                                              : QStringLiteral(" (the line's rate and parity are the server's)"));
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Comes first because the arguments, the timers and the signal notifier all rely on the
    // application object.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestra-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated measuring light curtain: a Modbus RTU slave served on a pseudo-terminal,\n"
        "with --tcp over TCP as a network serial server serves it, or with --modbus-tcp as a\n"
        "Modbus TCP gateway serves it.\n"
        "Prints the device path (or tcp://HOST:PORT, modbus-tcp://HOST:PORT); point KESTRA at it with --port."));
    parser.addHelpOption();
    parser.addVersionOption();
    sim::SimOptions::addTo(parser);
    // The words are joined before parsing because the parser takes one value per option:
    // "--late-reply-every 3 200" arrives as "3:200". process() itself ends the program on --help,
    // --version or an unknown option.
    parser.process(sim::SimOptions::joinTwoWordValues(QCoreApplication::arguments()));

    sim::SimOptions options;
    QString error;
    if (!options.read(parser, &error)) {
        QTextStream(stderr) << "kestra-sim: " << error << Qt::endl;
        // Unacceptable option values exit with 2, a failure to listen with 1, so a calling script
        // can tell them apart.
        return 2;
    }

    sim::Curtain curtain(options.settings);
    // Done before a server exists, so the first request already meets the faults.
    options.applyTo(curtain);
    sim::ConsoleReport::tellPassedObjects(curtain);
    // Ctrl-C and kill end the event loop normally, so that the link is removed.
    sim::InterruptSignal::install([&app] { app.quit(); });
    if (!options.tcpEndpoint.isEmpty() || !options.gatewayEndpoint.isEmpty())
        return serveOverTcp(app, curtain, options);
    return sim::servePseudoTerminal(app, curtain, options);
}

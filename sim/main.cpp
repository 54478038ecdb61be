// kestra-sim: a simulated light curtain on a pseudo-terminal or over TCP.

#include "KestraVersion.h"
#include "sim/Curtain.h"
#include "sim/PtyServer.h"
#include "sim/SimOptions.h"
#include "sim/TcpServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int gSignalPipe[2] = {-1, -1};

// Ctrl-C and kill end the event loop normally, so that the link is removed.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(gSignalPipe[1], &byte, 1);
}

void quitOnSignals(QCoreApplication &app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, gSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(gSignalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::signal(SIGHUP, onSignal);
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

template <typename Server>
void logRequestsAndReplies(Server &server)
{
    QObject::connect(&server, &Server::requestReceived, [](const QByteArray &frame) {
        QTextStream(stderr) << "<- " << hex(frame) << Qt::endl;
    });
    QObject::connect(&server, &Server::replyQueued, [](const QByteArray &reply) {
        QTextStream(stderr) << "-> " << hex(reply) << Qt::endl;
    });
}

void logTraffic(sim::PtyServer &server)
{
    logRequestsAndReplies(server);
    QObject::connect(&server, &sim::PtyServer::bytesIgnored, [](const QByteArray &bytes, int rate) {
        QTextStream(stderr) << "ignored at " << rate << " baud: " << hex(bytes) << Qt::endl;
    });
}

void describe(const sim::Curtain &curtain, const QString &where)
{
    const sim::LineSettings line = curtain.line();
    const char *parity[] = {"none", "odd", "even"};
    QTextStream(stderr) << "kestra-sim: address " << line.address << ", " << line.baudRate << " baud, parity "
                        << parity[line.parity] << ", " << curtain.beamCount() << " beams" << where << Qt::endl;
}

int serveOverTcp(QCoreApplication &app, sim::Curtain &curtain, const sim::SimOptions &options)
{
    QHostAddress address;
    quint16 port = 0;
    sim::TcpServer::parseEndpoint(options.tcpEndpoint, &address, &port);
    sim::TcpServer server(&curtain);
    if (!server.listen(address, port)) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    if (options.verbose)
        logRequestsAndReplies(server);
    const QString host = address.protocol() == QAbstractSocket::IPv6Protocol
        ? QStringLiteral("[%1]").arg(address.toString())
        : address.toString();
    QTextStream(stdout) << "tcp://" << host << ':' << server.port() << Qt::endl;
    describe(curtain, QStringLiteral(" (the line's rate and parity are the server's)"));
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestra-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "A simulated measuring light curtain: a Modbus RTU slave served on a pseudo-terminal,\n"
        "or with --tcp over TCP as a network serial server serves it.\n"
        "Prints the device path (or tcp://HOST:PORT); point KESTRA at it with --port."));
    parser.addHelpOption();
    parser.addVersionOption();
    sim::SimOptions::addTo(parser);
    parser.process(app);

    sim::SimOptions options;
    QString error;
    if (!options.read(parser, &error)) {
        QTextStream(stderr) << "kestra-sim: " << error << Qt::endl;
        return 2;
    }

    sim::Curtain curtain(options.settings);
    options.applyTo(curtain);
    quitOnSignals(app);
    if (!options.tcpEndpoint.isEmpty())
        return serveOverTcp(app, curtain, options);
    sim::PtyServer server(&curtain);
    if (!server.start()) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    if (!options.linkPath.isEmpty() && !server.createLink(options.linkPath)) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    if (options.verbose)
        logTraffic(server);

    QTextStream(stdout) << server.slavePath() << Qt::endl;
    describe(curtain, server.linkPath().isEmpty() ? QString() : QStringLiteral(", link ") + server.linkPath());
    const int result = app.exec();
    server.stop();
    return result;
}

/*
 * Serves the curtain on a pseudo-terminal until the application's event loop ends, and turns every
 * outcome into an exit code. Setup runs in a fixed order: start the server, make the link, connect
 * the verbose log, print the device path, arm the optional replug. A failure before the loop
 * returns 1 directly; a replug that fails later ends the loop with 1 instead. Device paths go to
 * standard output and errors to standard error, so a script can read the path on its own.
 */
#include "sim/PtyService.h"

#include "sim/ConsoleReport.h"
#include "sim/SimOptions.h"
#include "sim/unix/PtyServer.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

namespace {

// A USB adapter that is pulled and put back is away for a moment before it
// enumerates again.
constexpr int kReplugAbsentMs = 500;

// Empty without a link, so callers append it unconditionally; with a link at /tmp/curtain it gives
// ", link /tmp/curtain".
QString linkText(const sim::PtyServer &server)
{
    return server.linkPath().isEmpty() ? QString() : QStringLiteral(", link ") + server.linkPath();
}

// --replug-after: the pseudo-terminal goes once, and comes back under a new
// path, printed on standard output as the first was.
void scheduleReplug(QCoreApplication &app, sim::PtyServer &server, const sim::SimOptions &options)
{
    QObject::connect(&server, &sim::PtyServer::unplugged, [](const QString &oldPath) {
        QTextStream(stderr) << "kestra-sim: " << oldPath << " unplugged" << Qt::endl;
    });
    // The handler keeps references, so the server and the options must outlive the event loop.
    QObject::connect(&server, &sim::PtyServer::replugged, [&server, &options](const QString &newPath) {
        QTextStream(stdout) << newPath << Qt::endl;
        // A link that cannot be made again is reported but does not stop the serving: the new path
        // is already printed and usable.
        if (!options.replugLinkPath.isEmpty() && server.linkPath().isEmpty())
            QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        sim::ConsoleReport::describe(server.curtain(), QStringLiteral(", plugged in again") + linkText(server));
    });
    // With the server as context object, the timer's call is dropped if the server is destroyed
    // first.
    QTimer::singleShot(options.replugAfterMs, &server, [&app, &server, &options] {
        // On false the server is already stopped, so staying in the loop would serve nobody.
        if (!server.replug(kReplugAbsentMs, options.replugLinkPath)) {
            QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
            app.exit(1);
        }
    });
}

} // namespace

int sim::servePseudoTerminal(QCoreApplication &app, Curtain &curtain, const SimOptions &options)
{
    PtyServer server(&curtain);
    if (!server.start()) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    if (!options.linkPath.isEmpty() && !server.createLink(options.linkPath)) {
        QTextStream(stderr) << "kestra-sim: " << server.errorString() << Qt::endl;
        return 1;
    }
    if (options.verbose) {
        ConsoleReport::logRequestsAndReplies(server);
        QObject::connect(&server, &PtyServer::bytesIgnored, [](const QByteArray &bytes, int rate) {
            QTextStream(stderr) << "ignored at " << rate << " baud: " << ConsoleReport::hex(bytes) << Qt::endl;
        });
    }

    // Printed only once the link exists, so whoever waits for this line can open either path; endl
    // flushes it before the loop blocks.
    QTextStream(stdout) << server.slavePath() << Qt::endl;
    ConsoleReport::describe(curtain, linkText(server));
    if (options.replugAfterMs > 0)
        scheduleReplug(app, server, options);
    const int result = app.exec();
    // Takes the link away again before the result is returned.
    server.stop();
    return result;
}

/*
 * Serves the given curtain on a pseudo-terminal until the event loop ends, and returns that loop's
 * result. The terminal must be open before createLink() can point at it. A failure in either step
 * returns 1 before any path reaches stdout.
 */
#include "sim/PtyService.h"

#include "sim/ConsoleReport.h"
#include "sim/SimOptions.h"
#include "sim/unix/PtyServer.h"

#include <QCoreApplication>
#include <QTextStream>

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
        // Rate 0 here means the server could not tell the line's speed.
        QObject::connect(&server, &PtyServer::bytesIgnored, [](const QByteArray &bytes, int rate) {
            QTextStream(stderr) << "ignored at " << rate << " baud: " << ConsoleReport::hex(bytes) << Qt::endl;
        });
    }

    QTextStream(stdout) << server.slavePath() << Qt::endl;
    ConsoleReport::describe(curtain,
                            server.linkPath().isEmpty() ? QString() : QStringLiteral(", link ") + server.linkPath());
    const int result = app.exec();
    server.stop();
    return result;
}

#pragma once

#include "sim/CurtainSettings.h"
#include "sim/FaultPlan.h"
#include "sim/Gateway.h"

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace sim {

class Curtain;

// The command-line options of kestra-sim: the curtain's settings, its faults
// and how it is served. addTo() declares every option with its help text;
// read() takes the values from a parser that has processed the arguments.
class SimOptions {
public:
    CurtainSettings settings;
    FaultPlan faults;
    int errorCode = 0;
    int errorDetail = 0;
    QString linkPath;
    // After this long the pseudo-terminal is pulled and comes back under a
    // new path (0: never), with a link at replugLinkPath if that is set.
    int replugAfterMs = 0;
    QString replugLinkPath;
    // HOST:PORT to serve on over TCP instead of a pseudo-terminal; empty:
    // a pseudo-terminal.
    QString tcpEndpoint;
    // HOST:PORT to serve on as a Modbus TCP gateway; empty: not a gateway.
    QString gatewayEndpoint;
    Gateway::Faults gatewayFaults;
    bool verbose = false;

    static void addTo(QCommandLineParser &parser);
    // The arguments with `--late-reply-every N MS` joined into the one value
    // `N:MS` the parser takes.
    static QStringList joinTwoWordValues(QStringList arguments);
    // False with a message naming the option when a value is not acceptable.
    bool read(const QCommandLineParser &parser, QString *error);

    // Puts the faults and the error code on a curtain built from settings.
    void applyTo(Curtain &curtain) const;
};

} // namespace sim

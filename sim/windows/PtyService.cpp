#include "sim/PtyService.h"

#include "sim/SimOptions.h"

#include <QTextStream>

// Windows has no pseudo-terminals; a network serial server's TCP mode is
// what the program reaches there (tcp://HOST:PORT as its port).
int sim::servePseudoTerminal(QCoreApplication &, Curtain &, const SimOptions &options)
{
    QTextStream err(stderr);
    err << "kestra-sim: ";
    if (!options.linkPath.isEmpty())
        err << "--link makes a link to a pseudo-terminal, and ";
    err << "pseudo-terminals are Linux's: on Windows kestra-sim serves over TCP only.\n"
           "Serve with --tcp HOST:PORT (for example --tcp 127.0.0.1:0 for any free port), or as a Modbus TCP\n"
           "gateway with --modbus-tcp HOST:PORT, and point KESTRA at the port name it prints."
        << Qt::endl;
    return 2;
}

#pragma once

class QCoreApplication;

namespace sim {

class Curtain;
class SimOptions;

// kestra-sim without --tcp: the curtain on a pseudo-terminal (and with
// --link a link to it) until the event loop ends; returns the program's exit
// code. Pseudo-terminals are Linux's: on Windows this says so, names --tcp,
// and returns 2, as for a bad option.
int servePseudoTerminal(QCoreApplication &app, Curtain &curtain, const SimOptions &options);

} // namespace sim

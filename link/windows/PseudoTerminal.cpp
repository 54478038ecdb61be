#include "link/PseudoTerminal.h"

namespace serial {

// A COM port is a device of its own on Windows, even a virtual one.
bool isPseudoTerminal(const QString &) { return false; }

} // namespace serial

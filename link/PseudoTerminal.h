#pragma once

#include <QString>

namespace serial {

// Whether the device is a pseudo-terminal (a simulated or forwarded line):
// what is written to it is there at once, with no wire and no adapter
// between. False for anything else and on systems without them.
bool isPseudoTerminal(const QString &device);

} // namespace serial

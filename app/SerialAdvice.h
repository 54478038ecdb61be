#pragma once

#include "link/SerialBackend.h"

#include <QString>

// What a Linux user can do about a port that did not open or went away,
// said after the system's own boxes ("没有发现此串口或被占用", the kit's
// error box, the time-out), which stay exactly as they are.
//
// A refused port has two usual causes, and the user can cure either: the
// user may not use serial ports at all (the device node belongs to the
// dialout group), or another program holds the port. A port that is not
// there any more was most likely unplugged.
class SerialAdvice {
public:
    static constexpr const char *kCaption = "串口提示";

    // After an open of a port the user chose failed; empty when there is
    // nothing to add (a network serial server names its host itself).
    static QString forFailedOpen(const QString &portName, serial::SerialBackend::OpenResult result);
    // After the line broke during an operation; empty unless the device went away.
    static QString forBrokenLine(const QString &portName, serial::SerialBackend::Fatal fatal);

    // A refused port: the dialout cure when the user may not open the
    // device node, otherwise the other program.
    static QString accessAdvice(const QString &portName, bool userMayOpen);
    // Whether the user may read and write the device node. A port that is no
    // file (a network server, the simulated line) is not the user's to lack.
    static bool userMayOpen(const QString &portName);
};

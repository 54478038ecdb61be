#pragma once

#include "link/SerialBackend.h"

#include <QString>

// What the user can do about a port that did not open or went away: said in
// the kit's box with the cause when the port did not open, after the
// time-out's boxes when the line broke.
//
// A refused port has two usual causes on Linux, and the user can cure
// either: the user may not use the device node (joining the group it
// belongs to cures that, unless the node is its owner's alone: then a udev
// rule or sudo does), or another program holds the port. On Windows a
// refused port is held by another program. A port that is not there any more
// was most likely unplugged; on Windows its adapter may also lack a driver.
//
// The wording follows the system the program runs on; each system's can be
// asked for by name.
class SerialAdvice {
public:
    enum class System { Linux, Windows };
    static System thisSystem();

    static constexpr const char *kCaption = "串口提示";

    // After an open of a port the user chose failed; empty when there is
    // nothing to add.
    static QString forFailedOpen(const QString &portName, serial::SerialBackend::OpenResult result,
                                 System system = thisSystem());
    // After the line broke during an operation; empty unless the device went away.
    static QString forBrokenLine(const QString &portName, serial::SerialBackend::Fatal fatal,
                                 System system = thisSystem());

    // Who may use a device node: its owner and group, and whether its group
    // may read and write it. Windows has no such rights on a COM port.
    struct NodeRights {
        bool userMayOpen = true;
        QString owner;
        QString group;
        bool groupMayUse = false;
    };
    static NodeRights nodeRights(const QString &portName);

    // A refused port: on Linux the cure for the node's rights when the user
    // may not open it, otherwise the other program.
    static QString accessAdvice(const QString &portName, const NodeRights &rights, System system = thisSystem());
    // Whether the user may read and write the device node. A port that is no
    // file (a network server, the simulated line, a Windows COM port) is not
    // the user's to lack.
    static bool userMayOpen(const QString &portName) { return nodeRights(portName).userMayOpen; }
};

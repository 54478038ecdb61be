#pragma once

#include "link/PortDescription.h"
#include "link/PortLister.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>

namespace serial {

// The serial ports of the system the program runs on. Each system has its
// own way of knowing them (link/unix, link/windows); the rest of the program
// asks here.

// One port: its device name as the program opens it ("/dev/ttyUSB0",
// "COM3") and what tells it apart from the others.
struct SystemPort {
    QString device;
    PortDescription description;
};

// Every port the system lists, in the order the program shows them, with
// its description. Takes as long as the system needs to tell (milliseconds):
// not for every tick.
QList<SystemPort> systemPorts();

// Whether a port named by the user (--port) is there to be listed: a device
// file that exists on Unix; on Windows any COM port name, since only opening
// it tells whether the system has it.
bool namedPortPresent(const QString &name);

// The same, by device name.
QMap<QString, PortDescription> describeSystemPorts();

// The lister the connection panel follows the system's ports with, cheap
// enough to ask on every tick.
std::unique_ptr<PortLister> makeSystemPortLister();

} // namespace serial

/*
 * Indexes the system's port list by device name; a repeated name keeps the later description.
 */
#include "link/SystemPorts.h"

namespace serial {

QMap<QString, PortDescription> describeSystemPorts()
{
    QMap<QString, PortDescription> ports;
    for (const SystemPort &port : systemPorts())
        ports.insert(port.device, port.description);
    return ports;
}

} // namespace serial

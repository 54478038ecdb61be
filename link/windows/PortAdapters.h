#pragma once

#include "link/PortDescription.h"

#include <QMap>
#include <QString>

namespace serial {

// The devices behind Windows' COM ports, as SetupAPI knows them (the
// "Ports" device class): by port name ("COM3"), the device's instance id as
// the name that stays with the adapter, and its friendly name and maker as
// the adapter's text. A port the system has no device for (a virtual one,
// Wine's) has no entry.
QMap<QString, PortDescription> portAdapters();

// One port's description from what SetupAPI says of its device: the
// friendly name without the "(COM3)" that repeats the port's name, the maker
// unless the name already says it, and the USB ids from the instance id
// ("USB\VID_0403&PID_6001\A10K3XYZ", "FTDIBUS\VID_0403+PID_6001+A10K3XYZA\0000").
PortDescription describeAdapter(const QString &portName, const QString &friendlyName, const QString &manufacturer,
                                const QString &instanceId);

} // namespace serial

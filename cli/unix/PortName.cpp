/*
 * Turns a bare name such as ttyUSB0 into /dev/ttyUSB0 if that exists, otherwise returns an empty
 * string.
 */
#include "cli/PortName.h"

#include <QFileInfo>

QString PortName::systemDevice(const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    const QString device = QStringLiteral("/dev/") + name;
    return QFileInfo::exists(device) ? device : QString();
}

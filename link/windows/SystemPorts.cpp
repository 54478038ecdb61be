#include "link/SystemPorts.h"

#include "link/windows/PortAdapters.h"
#include "link/windows/RegistryPortLister.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace serial {

bool namedPortPresent(const QString &name)
{
    static const QRegularExpression comPort(QStringLiteral(R"(^(\\\\\.\\)?COM[1-9][0-9]*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comPort.match(name).hasMatch() || QFileInfo::exists(name);
}

// The ports the registry lists, by number ("COM3"), each with the device
// SetupAPI knows behind it.
QList<SystemPort> systemPorts()
{
    const QMap<QString, PortDescription> adapters = portAdapters();
    QList<SystemPort> ports;
    for (const QString &name : RegistryPortLister::readPorts())
        ports.append({name, adapters.value(name)});
    return ports;
}

} // namespace serial

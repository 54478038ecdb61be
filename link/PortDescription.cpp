#include "link/PortDescription.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QStringList>

namespace serial {

QMap<QString, QString> byIdLinks(const QString &folder)
{
    QMap<QString, QString> links;
    const QDir dir(folder);
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        links.insert(link.canonicalFilePath(), link.absoluteFilePath());
    return links;
}

QString adapterText(const QSerialPortInfo &port)
{
    QStringList parts;
    if (!port.description().isEmpty())
        parts << port.description();
    if (!port.manufacturer().isEmpty() && !port.description().contains(port.manufacturer()))
        parts << port.manufacturer();
    if (port.hasVendorIdentifier() && port.hasProductIdentifier())
        parts << QStringLiteral("%1:%2")
                     .arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                     .arg(port.productIdentifier(), 4, 16, QLatin1Char('0'));
    if (!port.serialNumber().isEmpty())
        parts << QStringLiteral("serial ") + port.serialNumber();
    return parts.join(QStringLiteral(", "));
}

QMap<QString, PortDescription> describeSystemPorts()
{
    const QMap<QString, QString> links = byIdLinks();
    QMap<QString, PortDescription> ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString device = port.systemLocation();
        ports.insert(device, {links.value(QFileInfo(device).canonicalFilePath()), adapterText(port)});
    }
    return ports;
}

} // namespace serial

#include "link/SystemPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace serial {

namespace {

// The /dev/serial/by-id links, by the device each one points to.
QMap<QString, QString> byIdLinks()
{
    QMap<QString, QString> links;
    const QDir dir(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        links.insert(link.canonicalFilePath(), link.absoluteFilePath());
    return links;
}

AdapterInfo adapterInfo(const QSerialPortInfo &port)
{
    AdapterInfo adapter;
    adapter.description = port.description();
    adapter.manufacturer = port.manufacturer();
    adapter.serialNumber = port.serialNumber();
    if (port.hasVendorIdentifier() && port.hasProductIdentifier()) {
        adapter.vendorId = port.vendorIdentifier();
        adapter.productId = port.productIdentifier();
    }
    return adapter;
}

} // namespace

bool namedPortPresent(const QString &name) { return QFileInfo::exists(name); }

// The ports QSerialPortInfo finds, by device path ("/dev/ttyUSB0"); the
// stable name is the by-id link that points to the device.
QList<SystemPort> systemPorts()
{
    const QMap<QString, QString> links = byIdLinks();
    QList<SystemPort> ports;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString device = port.systemLocation();
        const AdapterInfo adapter = adapterInfo(port);
        ports.append(
            {device, {links.value(QFileInfo(device).canonicalFilePath()), adapterText(adapter), adapter.serialNumber}});
    }
    return ports;
}

} // namespace serial

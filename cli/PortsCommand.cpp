#include "cli/PortsCommand.h"

#include "cli/ExitCode.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSerialPortInfo>
#include <QTextStream>

namespace {

// The by-id links name an adapter by its maker and serial number, which
// stays the same whichever ttyUSB number the system hands out today.
QMap<QString, QString> byIdNames()
{
    QMap<QString, QString> names;
    const QDir dir(QStringLiteral("/dev/serial/by-id"));
    for (const QFileInfo &link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        names.insert(link.canonicalFilePath(), link.absoluteFilePath());
    return names;
}

QString describe(const QSerialPortInfo &port)
{
    QStringList parts;
    if (!port.description().isEmpty())
        parts << port.description();
    if (!port.manufacturer().isEmpty() && !port.description().contains(port.manufacturer()))
        parts << port.manufacturer();
    if (port.hasVendorIdentifier() && port.hasProductIdentifier())
        parts << QStringLiteral("%1:%2").arg(port.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                     .arg(port.productIdentifier(), 4, 16, QLatin1Char('0'));
    if (!port.serialNumber().isEmpty())
        parts << QStringLiteral("serial ") + port.serialNumber();
    return parts.join(QStringLiteral(", "));
}

} // namespace

int PortsCommand::run(bool json)
{
    const QMap<QString, QString> byId = byIdNames();
    QJsonArray list;
    QTextStream out(stdout);
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString device = port.systemLocation();
        const QString stable = byId.value(QFileInfo(device).canonicalFilePath());
        const QString description = describe(port);
        if (json) {
            list.append(QJsonObject{{"device", device}, {"byId", stable}, {"description", description}});
            continue;
        }
        QStringList columns{device};
        if (!stable.isEmpty())
            columns << stable;
        if (!description.isEmpty())
            columns << description;
        out << columns.join(QStringLiteral("  ")) << Qt::endl;
    }
    if (json)
        out << QJsonDocument(list).toJson(QJsonDocument::Indented);
    else if (list.isEmpty() && QSerialPortInfo::availablePorts().isEmpty())
        QTextStream(stderr) << "kestra-cli: no serial ports found" << Qt::endl;
    return kExitDone;
}

#include "cli/PortsCommand.h"

#include "cli/ExitCode.h"
#include "link/PortDescription.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSerialPortInfo>
#include <QTextStream>

int PortsCommand::run(bool json)
{
    const QMap<QString, QString> byId = serial::byIdLinks();
    QJsonArray list;
    QTextStream out(stdout);
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString device = port.systemLocation();
        const QString stable = byId.value(QFileInfo(device).canonicalFilePath());
        const QString description = serial::adapterText(port);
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

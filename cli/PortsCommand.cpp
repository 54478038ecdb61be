/*
 * Lists the system's serial ports, one line or one JSON object a port. Finding none is no failure:
 * the exit code is the same either way.
 */
#include "cli/PortsCommand.h"

#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "link/SystemPorts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int PortsCommand::run(bool json)
{
    const QList<serial::SystemPort> ports = serial::systemPorts();
    QJsonArray list;
    QTextStream out(stdout);
    for (const serial::SystemPort &port : ports) {
        const QString &stable = port.description.byId;
        const QString &description = port.description.adapter;
        if (json) {
            // The keys are there even when their texts are empty, so a script can rely on them.
            list.append(QJsonObject{{"device", port.device}, {"byId", stable}, {"description", description}});
            continue;
        }
        QStringList columns{port.device};
        // Empty columns are left out, so the second column may be the description.
        if (!stable.isEmpty())
            columns << stable;
        if (!description.isEmpty())
            columns << description;
        out << columns.join(QStringLiteral("  ")) << Qt::endl;
    }
    if (json)
        JsonOutput::print(out, list);
    else if (ports.isEmpty())
        QTextStream(stderr) << "kestra-cli: no serial ports found" << Qt::endl;
    return kExitDone;
}

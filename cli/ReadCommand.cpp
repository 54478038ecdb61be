#include "cli/ReadCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "report/PageFields.h"
#include "toolkit/Translation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int ReadCommand::run(CliSession &session)
{
    if (const int code = session.connect(); code != kExitDone)
        return code;
    const QString wanted = session.options().arguments.value(0, QStringLiteral("all"));
    QJsonObject json;
    QTextStream out(stdout);
    for (const PageSection &section : PageFields::sections()) {
        if (wanted != QLatin1String("all") && wanted != section.name)
            continue;
        session.showPage(section.page);
        QJsonObject values;
        if (!session.options().json)
            out << '[' << tk::tr(section.title) << ']' << Qt::endl;
        for (const PageField &field : section.fields) {
            const QString value = PageFields::value(session.dlg().page(section.page), field);
            values.insert(field.key, value);
            if (!session.options().json)
                out << tk::tr(field.label) << ": " << tk::tr(value) << Qt::endl;
        }
        json.insert(section.name, values);
    }
    if (session.options().json)
        out << QJsonDocument(json).toJson(QJsonDocument::Indented);
    return kExitDone;
}

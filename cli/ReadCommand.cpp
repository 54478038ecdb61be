#include "cli/ReadCommand.h"

#include "cli/BlocksShown.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "report/PageFields.h"
#include "report/PageRenderer.h"
#include "toolkit/Translation.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

int ReadCommand::run(CliSession &session)
{
    const QString wanted = session.options().arguments.value(0, QStringLiteral("all"));
    if (const int code = session.connect(BlocksShown::ofRead(wanted)); code != kExitDone)
        return code;
    QJsonObject json;
    QTextStream out(stdout);
    // What each page shows of the images just read, as the window would
    // show it on a page switch.
    PageRenderer pages;
    pages.setImages(session.st());
    for (const PageSection &section : PageFields::sections()) {
        if (wanted != QLatin1String("all") && wanted != section.name)
            continue;
        QJsonObject values;
        if (!session.options().json)
            out << '[' << tk::tr(section.title) << ']' << Qt::endl;
        const QStringList shown = pages.values(section);
        for (int k = 0; k < section.fields.size(); ++k) {
            const PageField &field = section.fields[k];
            const QString value = shown.value(k);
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

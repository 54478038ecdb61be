#include "cli/ReadCommand.h"

#include "cli/BlocksShown.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "pages/PageView.h"
#include "report/PageFields.h"
#include "toolkit/Translation.h"

#include <QJsonObject>
#include <QTextStream>

namespace {

// A field that names what the next one shows ("display1Name" before
// "display1"): the two are one line, "Display 1: FBB = 62".
bool namesTheNext(const PageSection &section, int k)
{
    const QString &key = section.fields[k].key;
    return k + 1 < section.fields.size() && key.endsWith(QLatin1String("Name")) &&
           section.fields[k + 1].key == key.chopped(4);
}

void printSection(QTextStream &out, const PageSection &section, const tk::Dialog &page)
{
    out << '[' << tk::tr(section.title) << ']' << Qt::endl;
    for (int k = 0; k < section.fields.size(); ++k) {
        const PageField &field = section.fields[k];
        const QString value = tk::tr(PageFields::value(page, field));
        if (namesTheNext(section, k)) {
            const PageField &shown = section.fields[++k];
            out << tk::tr(shown.label) << ": " << value << " = " << tk::tr(PageFields::value(page, shown)) << Qt::endl;
        } else {
            out << tk::tr(field.label) << ": " << value << Qt::endl;
        }
    }
}

QJsonObject sectionJson(const PageSection &section, const tk::Dialog &page)
{
    QJsonObject values;
    for (const PageField &field : section.fields)
        values.insert(field.key, JsonOutput::shownValue(page.ctl(field.control)));
    return values;
}

} // namespace

int ReadCommand::run(CliSession &session)
{
    const QString wanted = session.options().arguments.value(0, QStringLiteral("all"));
    if (const int code = session.connectCurtain(BlocksShown::ofRead(wanted)); code != kExitDone)
        return code;
    QJsonObject json;
    QTextStream out(stdout);
    // What each page shows of the images just read, as the window would
    // show it on a page switch: each section on a page just initialised.
    for (const PageSection &section : PageFields::sections()) {
        if (wanted != QLatin1String("all") && wanted != section.name)
            continue;
        const PageView page(section.page, session.st());
        if (session.options().json)
            json.insert(section.name, sectionJson(section, page));
        else
            printSection(out, section, page);
    }
    if (session.options().json)
        JsonOutput::print(out, json);
    return kExitDone;
}

/*
 * Prints the register table in one of three forms, passing the exports the two translations they
 * need: English, and the language shown.
 */
#include "cli/RegistersCommand.h"

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "model/RegisterMap.h"
#include "model/RegisterMapExport.h"
#include "toolkit/Translation.h"

#include <QTextStream>

namespace {

// A text without an English form stays Chinese rather than empty.
QString englishOf(const QString &chinese)
{
    const QString english = tk::english(chinese);
    // Only a null result counts as missing; an empty but non-null one is returned as it is.
    return english.isNull() ? chinese : english;
}

} // namespace

int RegistersCommand::run(const CliOptions &options, const SettingLocation &)
{
    const regmap::Languages languages{englishOf, [](const QString &text) { return tk::tr(text); }};
    QTextStream out(stdout);
    // Comes before the CSV, so JSON wins if both are asked for.
    if (options.json) {
        out << regmap::json(languages);
        return kExitDone;
    }
    if (options.csv) {
        out << regmap::csvText(languages);
        return kExitDone;
    }
    for (const regmap::Register &r : regmap::all()) {
        // Only the digits are put in capitals: address 31 gives "0x1F". The unit and its comma are
        // dropped when the unit is empty.
        out << QStringLiteral("0x") + QString::number(r.address, 16).toUpper() << "  "
            << r.accessText().leftJustified(3) << "  " << tk::tr(r.name) << "  [" << QString::fromUtf8(r.type)
            << (*r.unit ? QStringLiteral(", ") + QString::fromUtf8(r.unit) : QString()) << "]  "
            << r.allowedValues(languages.shown) << Qt::endl;
    }
    return kExitDone;
}

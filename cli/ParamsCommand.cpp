/*
 * Shows a parameter file as the pages would and changes its fields, with no curtain connected. A
 * field is found by its key in PageFields, then matched to the register table, which gives the
 * codes its texts stand for. Settings are applied to the opened file in memory, checked together,
 * saved, and only then printed, so the output shows the file after the change.
 */
#include "cli/ParamsCommand.h"

#include "cli/CliOptions.h"
#include "cli/ExitCode.h"
#include "model/RegisterMap.h"
#include "model/SharedState.h"
#include "paramfile/OfflineParameters.h"
#include "report/PageFields.h"
#include "report/PageRenderer.h"
#include "toolkit/Translation.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

// The names serve both as the order in which a key is searched and as the order of the printed
// sections.
const QStringList kSections{QStringLiteral("system"), QStringLiteral("analog"), QStringLiteral("discrete")};

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// The page field and the table's field are the same when they share the register and the bit mask.
// Null when the register is not in the table or none of its fields has exactly that mask.
const regmap::Field *tableField(const PageField &field)
{
    if (const regmap::Register *r = regmap::at(field.reg))
        for (const regmap::Field &f : r->fields)
            if (f.mask() == unsigned(field.bits))
                return &f;
    return nullptr;
}

// Case does not matter; if two sections had the same key, the first in kSections would win.
const PageField *pageField(const QString &key)
{
    for (const QString &name : kSections)
        for (const PageField &field : PageFields::section(name).fields)
            if (field.key.compare(key, Qt::CaseInsensitive) == 0)
                return &field;
    return nullptr;
}

// A list field takes an item as the page shows it (in either language) or
// its code; a number field a number.
bool codeOf(const regmap::Field &field, const QString &value, unsigned *code)
{
    for (const regmap::ValueText &v : field.values)
        if (value.compare(v.text, Qt::CaseInsensitive) == 0 ||
            value.compare(tk::english(v.text), Qt::CaseInsensitive) == 0) {
            *code = unsigned(v.code);
            return true;
        }
    // A number is read as decimal, so "0x10" and "-1" fail. It is not compared with the listed
    // codes here; that is left to set() in applySettings().
    bool number = false;
    *code = value.trimmed().toUInt(&number);
    return number;
}

// Stops at the first setting that fails. save() is reached only when each setting and the final
// check have passed, so a refusal halfway does not save the settings before it.
int applySettings(const QStringList &settings, OfflineParameters &file)
{
    for (const QString &setting : settings) {
        const QString name = setting.section(QLatin1Char('='), 0, 0).trimmed();
        // Takes all that follows the first equals sign: "A=x=y" is the name "A" with the value
        // "x=y".
        const QString value = setting.section(QLatin1Char('='), 1).trimmed();
        const PageField *field = pageField(name);
        const regmap::Field *bits = field ? tableField(*field) : nullptr;
        // Also reached by a key the pages know but the register table has no field for, since
        // there is then no way to turn a value into a code.
        if (!bits) {
            err() << "kestra-cli: " << name << ": no such field of the system, analog or discrete page" << Qt::endl;
            return kExitUsage;
        }
        unsigned code = 0;
        if (!codeOf(*bits, value, &code)) {
            err() << "kestra-cli: " << name << ": " << value << " is not one of its values" << Qt::endl;
            return kExitRefused;
        }
        if (const auto refused = file.set(field->reg, unsigned(field->bits), code)) {
            err() << "kestra-cli: " << name << "=" << value << ": " << tk::tr(*refused) << Qt::endl;
            return kExitRefused;
        }
    }
    // Checked once more as a whole, after the last setting, because one value may be accepted
    // alone and not fit the others.
    if (const auto refused = file.check(file.values())) {
        // The text can have several lines; joined with spaces it stays one message line on the
        // terminal.
        err() << "kestra-cli: " << tk::tr(*refused).replace(QStringLiteral("\r\n"), QStringLiteral(" ")) << Qt::endl;
        return kExitRefused;
    }
    if (const FileWriteResult saved = file.save(); !saved) {
        err() << "kestra-cli: " << QDir::toNativeSeparators(file.path()) << ": " << tk::tr(saved.causeText())
              << Qt::endl;
        return kExitNoAnswer;
    }
    return kExitDone;
}

void print(const OfflineParameters &file, bool json)
{
    // The file is laid into register images of its own, so that the page renderer can work as if
    // they had been read from a curtain.
    SharedState images;
    file.fill(images);
    PageRenderer pages;
    pages.setImages(images);
    QTextStream out(stdout);
    QJsonObject all;
    for (const QString &name : kSections) {
        const PageSection &section = PageFields::section(name);
        const QStringList shown = pages.values(section);
        QJsonObject values;
        if (!json)
            out << '[' << tk::tr(section.title) << ']' << Qt::endl;
        // By index, because shown holds the rendered texts in the order of section.fields.
        for (int k = 0; k < section.fields.size(); ++k) {
            const PageField &field = section.fields[k];
            const regmap::Field *bits = tableField(field);
            // The raw code is cut out of the register's value in the images; a field without a
            // table entry gives 0.
            const unsigned code = bits ? bits->of(images.Block3000.dev(field.reg)) : 0;
            // A field with listed values gives its code and text, any other the bare code, without
            // the unit or scaling of the text shown.
            if (bits && !bits->values.empty())
                values.insert(field.key, QJsonObject{{QStringLiteral("code"), qint64(code)},
                                                     {QStringLiteral("text"), tk::tr(shown.value(k))}});
            else
                values.insert(field.key, qint64(code));
            if (!json)
                out << tk::tr(field.label) << ": " << tk::tr(shown.value(k)) << Qt::endl;
        }
        all.insert(name, values);
    }
    if (json) {
        // Stands beside the sections as a key of its own, in the JSON only.
        all.insert(QStringLiteral("beams"), file.beamCount());
        out << QJsonDocument(all).toJson(QJsonDocument::Indented);
    }
}

} // namespace

int ParamsCommand::run(const CliOptions &options, const SettingLocation &)
{
    OfflineParameters file(QDir::current().absoluteFilePath(options.arguments.value(0)));
    QString error;
    if (!file.open(&error)) {
        err() << "kestra-cli: " << QDir::toNativeSeparators(file.path()) << ": " << tk::tr(error) << Qt::endl;
        return kExitUsage;
    }
    // `--set A=1 B=2` names B=2 after the file.
    QStringList settings = options.settings;
    for (const QString &more : options.arguments.mid(1)) {
        // Tests the options, not the growing list, so extra words need a real --set. An equals
        // sign in first place is refused too, as "=2" has no name.
        if (options.settings.isEmpty() || more.indexOf(QLatin1Char('=')) <= 0) {
            err() << "kestra-cli: params: " << more << ": expected NAME=VALUE after --set" << Qt::endl;
            return kExitUsage;
        }
        settings << more;
    }
    if (!settings.isEmpty()) {
        // On failure nothing is printed to standard output; the cause has already gone to standard
        // error.
        if (const int code = applySettings(settings, file); code != kExitDone)
            return code;
    }
    print(file, options.json);
    return kExitDone;
}

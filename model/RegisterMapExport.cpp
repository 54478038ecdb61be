/*
 * Turns the rows of all() into two exports, CSV text and indented JSON, walking the table afresh
 * on each call and keeping no state. The helpers in the unnamed namespace format single cells and
 * objects; csvText and json put them together in table order. Translation goes through the
 * caller's Languages: the CSV calls only `english`, the JSON calls both functions, and an empty
 * std::function would throw when called.
 */
#include "model/RegisterMapExport.h"

#include "model/RegisterMap.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace regmap {

namespace {

// Only the digits are upper-cased, so the prefix keeps its small x: 0x300A gives "0x300A", not
// "0X300A".
QString hexAddress(int address) { return QStringLiteral("0x") + QString::number(address, 16).toUpper(); }

QString functions(const Register &r)
{
    // Two hex digits padded with zero: read function 3 and write function 16 give "0x03 / 0x10".
    const QString read = QStringLiteral("0x%1").arg(r.readFunction(), 2, 16, QLatin1Char('0'));
    return r.writeFunction() ? read + QStringLiteral(" / 0x%1").arg(r.writeFunction(), 2, 16, QLatin1Char('0')) : read;
}

// A field in double quotes when it holds a comma, a quote or a line break.
QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')))
        return value;
    // replace() works in place, so it needs a copy of the const argument. Inner quotes are
    // doubled: a"b becomes "a""b".
    QString quoted = value;
    return QLatin1Char('"') + quoted.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QJsonObject bothLanguages(const QString &chinese, const Languages &languages)
{
    return {{QStringLiteral("zh"), chinese}, {QStringLiteral("en"), languages.english(chinese)}};
}

QString bitsText(const Field &f)
{
    // Both ends are inclusive, counted from bit 0: shift 8 and width 8 give "8-15", shift 8 and
    // width 1 give "8".
    return f.width == 1 ? QString::number(f.shift) : QStringLiteral("%1-%2").arg(f.shift).arg(f.shift + f.width - 1);
}

QJsonObject fieldObject(const Field &f, const Languages &languages)
{
    QJsonObject field{{QStringLiteral("name"), bothLanguages(f.name, languages)},
                      {QStringLiteral("bits"), bitsText(f)}};
    // A field carries either "values" or "min" and "max", never both, so a reader can tell a list
    // from a number by the key present.
    if (!f.values.empty()) {
        QJsonArray values;
        for (const ValueText &v : f.values)
            values.append(
                QJsonObject{{QStringLiteral("code"), v.code}, {QStringLiteral("text"), languages.shown(v.text)}});
        field.insert(QStringLiteral("values"), values);
    } else {
        // "max" is a number or, where a note exists, a string; readers must accept both. The cast
        // picks one QJsonValue constructor, as none takes unsigned.
        field.insert(QStringLiteral("min"), 0);
        // A top that depends on the beam count is told by its rule.
        if (f.maximumNote.isEmpty())
            field.insert(QStringLiteral("max"), qint64(f.top()));
        else
            field.insert(QStringLiteral("max"), f.maximumNote);
    }
    return field;
}

} // namespace

QString csvText(const Languages &languages)
{
    const QString end = QStringLiteral("\r\n");
    QString out =
        QStringLiteral("address,block,function,access,name,name_zh,type,unit,meaning,meaning_zh,allowed values") + end;
    for (const Register &r : all()) {
        // The order here must match the header row above, column for column; nothing checks it.
        const QStringList fields{hexAddress(r.address),
                                 blockName(r.block),
                                 functions(r),
                                 r.accessText(),
                                 languages.english(r.name),
                                 r.name,
                                 QString::fromUtf8(r.type),
                                 QString::fromUtf8(r.unit),
                                 languages.english(r.meaning),
                                 r.meaning,
                                 r.allowedValues(languages.english)};
        // Quoting comes after translation, since a translated text can bring in commas of its own.
        QStringList quoted;
        for (const QString &f : fields)
            quoted << csvField(f);
        out += quoted.join(QLatin1Char(',')) + end;
    }
    return out;
}

QByteArray json(const Languages &languages)
{
    QJsonArray registers;
    for (const Register &r : all()) {
        QJsonArray fields;
        for (const Field &f : r.fields)
            fields.append(fieldObject(f, languages));
        // QJsonObject keeps its keys sorted, so the order written here doesn't show in the output.
        // A default QJsonValue is null, which keeps the "writeFunction" key present for read-only
        // registers.
        registers.append(QJsonObject{
            {QStringLiteral("address"), r.address},
            {QStringLiteral("addressHex"), hexAddress(r.address)},
            {QStringLiteral("block"), blockName(r.block)},
            {QStringLiteral("readFunction"), r.readFunction()},
            {QStringLiteral("writeFunction"), r.writeFunction() ? QJsonValue(r.writeFunction()) : QJsonValue()},
            {QStringLiteral("access"), r.accessText()},
            {QStringLiteral("name"), bothLanguages(r.name, languages)},
            {QStringLiteral("type"), QString::fromUtf8(r.type)},
            {QStringLiteral("unit"), QString::fromUtf8(r.unit)},
            {QStringLiteral("meaning"), bothLanguages(r.meaning, languages)},
            {QStringLiteral("allowed"), r.allowedValues(languages.shown)},
            {QStringLiteral("fields"), fields},
        });
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("registers"), registers}}).toJson(QJsonDocument::Indented);
}

} // namespace regmap

/*
 * Reads a recorded trend back in stages: bytes to lines, the header checked and its names kept,
 * then each line to a time and values. The points gather in a buffer local to parse(), which
 * replaces the caller's only after the last line has passed, so every earlier return leaves the
 * caller's points alone.
 */
#include "monitor/TrendCsvReader.h"

#include "monitor/Csv.h"
#include "monitor/TrendTexts.h"
#include "monitor/TrendViewTexts.h"
#include "toolkit/Translation.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace monitor {

namespace T = TrendViewTexts;

namespace {

// The time and the values: with twenty measurement values, 1 + 3 + 20 = 24.
constexpr int kFields = 1 + TrendChannels::kCount;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz");

// "FBB [光束]" → "FBB".
QString nameOf(const QString &column)
{
    // The last " [" is taken, so a bracket earlier in the name stays part of it.
    const qsizetype unit = column.lastIndexOf(QStringLiteral(" ["));
    return unit > 0 && column.endsWith(QLatin1Char(']')) ? column.left(unit) : column;
}

bool isTimeColumn(const QString &field)
{
    // Accepts the source text as well as its translation in the current language.
    return field == QString::fromUtf8(TrendTexts::kTimeColumn) || field == tk::tr(TrendTexts::kTimeColumn);
}

} // namespace

QStringList TrendCsvReader::fieldsOf(const QString &line)
{
    // Example: a,"b,""c""" gives the two fields a and b,"c". Inside quotes a comma is text and a
    // doubled quote stands for one.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // No comma ends the last field, so "a," gives two fields, the second empty.
    fields << field;
    return fields;
}

TrendCsvReader::Result TrendCsvReader::read(const QString &path, TrendBuffer &into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {tk::tr(T::kCannotOpen).arg(path), {}, 0};
    return parse(file.readAll(), path, into);
}

TrendCsvReader::Result TrendCsvReader::parse(const QByteArray &bytes, const QString &path, TrendBuffer &into)
{
    const QString name = QFileInfo(path).fileName();
    QString text = QString::fromUtf8(bytes.startsWith(csv::kUtf8Bom) ? bytes.mid(csv::kUtf8Bom.size()) : bytes);
    text.replace(csv::kLineEnd, QStringLiteral("\n"));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    Result result;
    const QStringList header = lines.isEmpty() ? QStringList() : fieldsOf(lines.first());
    // Only the field count and the time column are checked; the value names are taken as the file
    // has them.
    if (header.size() != kFields || !isTimeColumn(header.first()))
        return {tk::tr(T::kNotTrendFile).arg(name), {}, 0};
    for (qsizetype i = 1; i < header.size(); ++i)
        result.names << nameOf(header[i]);

    // The caller's capacity is used, so a long file is thinned as a live trend would be.
    TrendBuffer read(into.capacity());
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QStringList fields = fieldsOf(lines[n]);
        const auto bad = [&](const QString &why) {
            return Result{tk::tr(T::kBadLine).arg(name).arg(n + 1).arg(why), {}, 0};
        };
        // Must come before the values are read, since fields[c + 1] relies on this count.
        if (fields.size() != kFields)
            return bad(tk::tr(T::kBadFieldCount).arg(kFields).arg(fields.size()));
        const QDateTime at = QDateTime::fromString(fields.first(), kTimeFormat);
        if (!at.isValid())
            return bad(tk::tr(T::kBadTime).arg(fields.first()));
        // A text that is no number does not refuse the line: parse() makes it NaN, a gap in the
        // trend.
        TrendBuffer::Values values;
        for (int c = 0; c < TrendChannels::kCount; ++c)
            values[std::size_t(c)] = TrendBuffer::parse(fields[c + 1]);
        // The text names no time zone, so it is taken as local time.
        read.append(at.toMSecsSinceEpoch(), values);
        ++result.lines;
    }
    if (result.lines == 0)
        return {tk::tr(T::kNoLines).arg(name), {}, 0};
    into = std::move(read);
    return result;
}

} // namespace monitor

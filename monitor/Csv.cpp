/*
 * Quotes fields where needed, joins them into lines and saves the text with its byte-order mark
 * through saveWholeFile.
 */
#include "monitor/Csv.h"

#include "files/CsvWriter.h"
#include "files/WholeFile.h"

namespace csv {

QString field(const QString &value)
{
    if (!needsQuotes(value))
        return value;
    QString quoted = value;
    // Inner quotes are doubled before the outer pair goes on, which must stay single: a"b becomes
    // "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString line(const QStringList &fields)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += field(fields[i]);
    }
    return text + kLineEnd;
}

FileWriteResult save(const QString &path, const QString &text) { return saveWholeFile(path, kUtf8Bom + text.toUtf8()); }

} // namespace csv

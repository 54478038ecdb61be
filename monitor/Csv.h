#pragma once

#include "files/FileWriteResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// CSV as spreadsheets read it (RFC 4180): fields separated by commas, lines
// ending in CR LF, a field in double quotes when it holds a comma, a quote,
// a line break or blanks at either end, its quotes doubled. Files start with
// the UTF-8 byte-order mark, so that a spreadsheet reads the Chinese names
// as UTF-8. Many rows are made faster by csv::Writer (files/CsvWriter.h),
// by the same rules.
namespace csv {

inline const QByteArray kUtf8Bom("\xEF\xBB\xBF");
inline const QString kLineEnd = QStringLiteral("\r\n");

QString field(const QString &value);
// The fields joined, with the line end.
QString line(const QStringList &fields);

// Writes the byte-order mark and `text` as UTF-8 to `path`, all or nothing
// (the old file stays when anything fails).
FileWriteResult save(const QString &path, const QString &text);

} // namespace csv

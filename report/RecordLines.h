#pragma once

#include <QString>

struct ParameterComparison;

// The daily log's lines of a report written and of a comparison made, the
// same from every front end.
namespace RecordLines {

QString reportWritten(const QString &path);
// A file from a curtain with another beam count names the two counts only.
QString compared(const QString &path, const ParameterComparison &comparison);

} // namespace RecordLines

#pragma once

#include "report/ParameterComparison.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// A comparison as the user reads it: the beam-count line first, then the
// table of differences, or a plain statement that there is none; as lines
// for a terminal, as rows for a window, as JSON for a script.
namespace ComparisonFormat {

// "光束数：光栅 480，文件 480"
QString beamCountLine(const ParameterComparison &comparison);
// "没有差别：光栅的参数与文件相同" or the number of differences.
QString summary(const ParameterComparison &comparison);

QStringList header();
QList<QStringList> rows(const ParameterComparison &comparison);

// The beam-count line, the table in aligned columns, the summary: for a
// terminal, in the language shown (the other forms stay as the core makes
// them, for the log, the window's own rendering and scripts).
QString text(const ParameterComparison &comparison);
QJsonObject json(const ParameterComparison &comparison);

// Columns a text takes on a terminal: two for a wide (Chinese) character.
int displayWidth(const QString &text);

} // namespace ComparisonFormat

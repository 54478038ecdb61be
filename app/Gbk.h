#pragma once

#include <QByteArray>
#include <QString>

// The program's files (ComSet.ini, Parameter.ini, the DailyLog) are written
// in GBK, the Simplified-Chinese ANSI code page, so that they move between
// installations unchanged.
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);

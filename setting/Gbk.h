#pragma once

#include <QByteArray>
#include <QString>

// The program's files (ComSet.ini, Parameter.ini, the DailyLog) are written
// in GBK, the Simplified-Chinese ANSI code page, so that they move between
// installations unchanged: the same bytes on every system.
//
// A character GBK lacks is written as one '?'. Bytes that are no GBK read as
// U+FFFD, one for a lead byte whose second byte cannot follow it (that byte
// is then read on its own); a lead byte cut off at the end is dropped.
//
// Linux converts through Qt's (ICU's) "GBK", Windows through its own code
// page 936, which Qt does not reach where it has no ICU.
QByteArray toGbk(const QString &text);
QString fromGbk(const QByteArray &bytes);

#pragma once

#include <QString>

#include <ostream>

// Failed comparisons print texts as texts.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }

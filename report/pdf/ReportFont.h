#pragma once

#include <QFont>

// The report's font in the language shown: a Chinese Kai face that the
// machine has, as the help file chooses it, or a plain sans face for the
// English report.
QFont reportFont();

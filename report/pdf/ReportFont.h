#pragma once

#include <QFont>

// The report's font: a Chinese face that the machine has, as the help file
// chooses it.
QFont reportFont();

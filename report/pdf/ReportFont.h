#pragma once

#include <QFont>

// The report's body face: a plain sans face for Latin and digits, a Chinese
// Hei face the machine has for Chinese; the help files are set in it too.
QFont reportFont();

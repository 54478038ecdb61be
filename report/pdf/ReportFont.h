#pragma once

#include <QFont>

// The report's body face: a plain sans face for Latin and digits, a Chinese
// Hei face the machine has for Chinese, as the help file chooses them.
QFont reportFont();

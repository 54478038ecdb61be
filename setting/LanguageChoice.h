#pragma once

#include "toolkit/Translation.h"

#include <QLocale>

#include <optional>

// The language the window starts in: the one given on the command line
// (--lang), else the one remembered in KESTRA.ini, else the system's: Chinese
// unless the system speaks another language, then English. A system that
// names no language (the "C" locale) keeps the program's own Chinese.
tk::Language startLanguage(std::optional<tk::Language> commandLine, std::optional<tk::Language> remembered,
                           const QLocale &system);

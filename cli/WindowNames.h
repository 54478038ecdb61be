#pragma once

#include <QString>

// What the window calls a command that kestra-cli does the same way, taken
// from the window's own menu and dialog resources, so that the help names
// it as the window shows it (a user finds the same command there).
namespace WindowNames {

// Expands {menu:ID} to "POPUP → ITEM" of that menu command, {popup:ID} to
// the popup that holds it, and {control:DIALOG:ID} to a control's text,
// each followed by its English form in brackets.
QString expand(const char *text);

} // namespace WindowNames

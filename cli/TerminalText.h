#pragma once

#include <QStringList>

// The text between kestra-cli and its terminal: the arguments as the user
// typed them, and what the program prints (UTF-8, as Qt writes it) shown as
// written.
namespace TerminalText {

// The arguments after the program's name. Windows hands a program its
// arguments in the ANSI code page, which lacks most characters of a file
// name: there they are read from the wide command line.
QStringList arguments(int argc, char *argv[]);

// Windows consoles show the ANSI code page unless told otherwise: the
// console shows UTF-8 while kestra-cli runs and gets its own code page back
// at the end. Nothing to do elsewhere.
void showUtf8();

} // namespace TerminalText

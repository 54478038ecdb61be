/*
 * Gathers the arguments after the program name, decoded from the local encoding.
 */
#include "cli/TerminalText.h"

QStringList TerminalText::arguments(int argc, char *argv[])
{
    QStringList args;
    for (int k = 1; k < argc; ++k)
        args << QString::fromLocal8Bit(argv[k]);
    return args;
}

void TerminalText::showUtf8() {}

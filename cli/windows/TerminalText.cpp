#include "cli/TerminalText.h"

#include <cstdlib>

#include <windows.h>

#include <shellapi.h> // after windows.h, which it needs

QStringList TerminalText::arguments(int, char *[])
{
    int count = 0;
    LPWSTR *wide = CommandLineToArgvW(GetCommandLineW(), &count);
    QStringList args;
    for (int k = 1; wide && k < count; ++k)
        args << QString::fromWCharArray(wide[k]);
    LocalFree(wide);
    return args;
}

namespace {

UINT gConsoleCodePage = 0;

void restoreConsoleCodePage() { SetConsoleOutputCP(gConsoleCodePage); }

} // namespace

void TerminalText::showUtf8()
{
    gConsoleCodePage = GetConsoleOutputCP(); // 0: no console (the output goes to a file or a pipe)
    if (gConsoleCodePage == 0 || gConsoleCodePage == CP_UTF8)
        return;
    if (SetConsoleOutputCP(CP_UTF8))
        std::atexit(restoreConsoleCodePage);
}

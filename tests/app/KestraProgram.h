#pragma once

#include <QString>

// The program as the build makes it: kestra, or kestra.exe on Windows.
inline QString kestraProgram()
{
#ifdef Q_OS_WIN
    return QStringLiteral(KESTRA_BINARY_DIR "/kestra.exe");
#else
    return QStringLiteral(KESTRA_BINARY_DIR "/kestra");
#endif
}

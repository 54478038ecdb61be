#include "files/SystemFileError.h"

#include <windows.h>

// Qt's Windows file engine words a failed CreateFile, WriteFile or MoveFileEx
// with the system's message for its code (qt_error_string()), in the
// system's language: the message names the code even when later calls have
// changed the thread's last error since.
int SystemFileError::lastAsErrno(const QString &errorString)
{
    const DWORD lastError = GetLastError();
    for (const unsigned long code : namedWindowsCodes())
        if (errorString == qt_error_string(int(code)))
            return errnoOfWindowsCode(code);
    return errnoOfWindowsCode(lastError);
}

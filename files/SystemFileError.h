#pragma once

#include <QList>
#include <QString>

// The system's own code for why a file call failed, as the errno value that
// FileWriteResult tells causes apart by.
//
// On Linux the callers read errno themselves. Windows' file calls, which Qt
// uses there, set no errno: their cause is a Windows error code, and a full
// disk is ERROR_DISK_FULL, not ENOSPC.
namespace SystemFileError {

// The errno value for a Windows error code that names a cause the user can
// act on (a full disk or quota, write protection, no access); 0 for any other.
int errnoOfWindowsCode(unsigned long code);
// The codes errnoOfWindowsCode() names.
QList<unsigned long> namedWindowsCodes();

// The cause of the file call that has just failed, where errno does not hold
// it; `errorString` is the failed file's (Qt's words for it). On Windows
// the code whose system message that is, else the thread's last error; 0
// elsewhere.
int lastAsErrno(const QString &errorString);

} // namespace SystemFileError

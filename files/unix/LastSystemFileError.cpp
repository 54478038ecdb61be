#include "files/SystemFileError.h"

// errno holds the cause, and the callers pass it on themselves.
int SystemFileError::lastAsErrno(const QString &) { return 0; }

#include "files/SystemFileError.h"

#include <cerrno>

namespace {

// Windows' codes (winerror.h), written out so that the table is the same,
// and tested, on every system.
struct Named {
    unsigned long code;
    int errnoValue;
};

const Named kNamed[] = {
    {112, ENOSPC},  // ERROR_DISK_FULL
    {39, ENOSPC},   // ERROR_HANDLE_DISK_FULL
    {1295, ENOSPC}, // ERROR_DISK_QUOTA_EXCEEDED
    {223, EFBIG},   // ERROR_FILE_TOO_LARGE
    {19, EROFS},    // ERROR_WRITE_PROTECT
    {5, EACCES},    // ERROR_ACCESS_DENIED
};

} // namespace

int SystemFileError::errnoOfWindowsCode(unsigned long code)
{
    for (const Named &n : kNamed)
        if (n.code == code)
            return n.errnoValue;
    return 0;
}

QList<unsigned long> SystemFileError::namedWindowsCodes()
{
    QList<unsigned long> codes;
    for (const Named &n : kNamed)
        codes << n.code;
    return codes;
}

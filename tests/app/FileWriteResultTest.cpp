#include "files/FileWriteResult.h"
#include "files/SystemFileError.h"

#include <cerrno>

#include <gtest/gtest.h>

namespace {

using Cause = FileWriteResult::Cause;

// errno names the cause; Qt's code stands in when there is none (or one
// that says nothing to the user).
TEST(FileWriteResult, ClassifiesTheSystemsErrors)
{
    struct Case {
        QFileDevice::FileError error;
        int errnoValue;
        Cause expected;
    };
    const Case cases[] = {
        {QFileDevice::WriteError, ENOSPC, Cause::DiskFull},
        {QFileDevice::ResourceError, ENOSPC, Cause::DiskFull},
#ifdef EDQUOT
        {QFileDevice::WriteError, EDQUOT, Cause::DiskFull},
#endif
        {QFileDevice::OpenError, EROFS, Cause::ReadOnly},
        {QFileDevice::OpenError, EACCES, Cause::NoAccess},
        {QFileDevice::RenameError, EPERM, Cause::NoAccess},
        {QFileDevice::ResourceError, 0, Cause::DiskFull},
        {QFileDevice::PermissionsError, 0, Cause::NoAccess},
        {QFileDevice::WriteError, EIO, Cause::Other},
        {QFileDevice::NoError, 0, Cause::Other},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.error << " errno " << c.errnoValue);
        EXPECT_EQ(FileWriteResult::classify(c.error, c.errnoValue), c.expected);
    }
}

// Windows' file calls give their own codes (GetLastError()), which Qt turns
// into a WriteError or OpenError only: the code must still name the cause.
TEST(FileWriteResult, ClassifiesWindowsCodesAsTheSameCauses)
{
    const struct {
        unsigned long code;
        Cause expected;
    } cases[] = {
        {112, Cause::DiskFull},  // ERROR_DISK_FULL
        {39, Cause::DiskFull},   // ERROR_HANDLE_DISK_FULL
        {1295, Cause::DiskFull}, // ERROR_DISK_QUOTA_EXCEEDED
        {223, Cause::DiskFull},  // ERROR_FILE_TOO_LARGE
        {19, Cause::ReadOnly},   // ERROR_WRITE_PROTECT
        {5, Cause::NoAccess},    // ERROR_ACCESS_DENIED
        {32, Cause::Other},      // ERROR_SHARING_VIOLATION: the system's words say it
        {0, Cause::Other},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(FileWriteResult::classify(QFileDevice::WriteError, SystemFileError::errnoOfWindowsCode(c.code)),
                  c.expected);
        EXPECT_EQ(SystemFileError::namedWindowsCodes().contains(c.code), c.expected != Cause::Other);
    }
}

} // namespace

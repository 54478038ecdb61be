#include "files/FileWriteResult.h"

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
        {QFileDevice::WriteError, EDQUOT, Cause::DiskFull},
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

} // namespace

/*
 * Turns a failed file call into a cause and a detail text. failure() settles the errno value
 * first, because classify() lets it outrank Qt's error code. causeText() words the stored cause.
 */
#include "files/FileWriteResult.h"

#include "files/SystemFileError.h"

#include <cerrno>
#include <cstring>

FileWriteResult FileWriteResult::failure(const QString &path, const QFileDevice &device, int errnoValue)
{
    QString detail = device.errorString();
    // Can stay 0; classify() then goes by Qt's error alone.
    if (errnoValue == 0 && device.error() != QFileDevice::NoError)
        errnoValue = SystemFileError::lastAsErrno(detail);
    // Qt recorded no error, so its text cannot explain the errno.
    if (device.error() == QFileDevice::NoError && errnoValue != 0)
        detail = QString::fromLocal8Bit(std::strerror(errnoValue));
    return FileWriteResult(path, classify(device.error(), errnoValue), detail);
}

FileWriteResult::Cause FileWriteResult::classify(QFileDevice::FileError error, int errnoValue)
{
    // EROFS with PermissionsError gives ReadOnly; 0 or an unlisted errno leaves it to Qt's code.
    switch (errnoValue) {
    case ENOSPC:
#ifdef EDQUOT // a full quota: POSIX's, and no part of Windows' C library
    case EDQUOT:
#endif
    case EFBIG: return Cause::DiskFull;
    case EROFS: return Cause::ReadOnly;
    case EACCES:
    case EPERM: return Cause::NoAccess;
    default: break;
    }
    switch (error) {
    case QFileDevice::ResourceError: return Cause::DiskFull; // what Qt reports for ENOSPC
    case QFileDevice::PermissionsError: return Cause::NoAccess;
    default: return Cause::Other;
    }
}

QString FileWriteResult::causeText() const
{
    switch (m_cause) {
    case Cause::None: return QString();
    case Cause::DiskFull: return QStringLiteral("磁盘已满");
    case Cause::ReadOnly: return QStringLiteral("文件夹只读");
    case Cause::NoAccess: return QStringLiteral("没有写入权限");
    // The caller's detail is shown bare, so it must suit the user.
    case Cause::NotRewritten: return m_detail;
    case Cause::Other: break;
    }
    return QStringLiteral("写入错误（%1）").arg(m_detail);
}

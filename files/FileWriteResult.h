#pragma once

#include <QFileDevice>
#include <QString>

// The outcome of writing one of the program's files, told in terms the user
// can act on: the disk is full, the folder is read-only, the program may not
// write there, or something else the system reported.
class FileWriteResult {
public:
    // NotRewritten: the file there could not be read as what it should be
    // (too large, unreadable), so it is left alone rather than replaced.
    enum class Cause { None, DiskFull, ReadOnly, NoAccess, NotRewritten, Other };

    static FileWriteResult success(const QString &path) { return FileWriteResult(path, Cause::None, QString()); }
    static FileWriteResult failure(const QString &path, Cause cause, const QString &detail)
    {
        return FileWriteResult(path, cause, detail);
    }
    // A failure of `device`: errnoValue is errno as it stood right after the
    // call that failed (0 when unknown). Where the system sets no errno
    // (Windows), its own code for the failure is read here instead.
    static FileWriteResult failure(const QString &path, const QFileDevice &device, int errnoValue);

    // errno tells the causes apart best; Qt's error code stands in when the
    // failure came from no system call.
    static Cause classify(QFileDevice::FileError error, int errnoValue);

    bool ok() const { return m_cause == Cause::None; }
    explicit operator bool() const { return ok(); }
    Cause cause() const { return m_cause; }
    const QString &path() const { return m_path; }
    // The system's own words, for the log.
    const QString &detail() const { return m_detail; }
    // The cause as the user reads it in a box.
    QString causeText() const;

private:
    FileWriteResult(QString path, Cause cause, QString detail)
        : m_path(std::move(path))
        , m_cause(cause)
        , m_detail(std::move(detail))
    {
    }

    QString m_path;
    Cause m_cause = Cause::None;
    QString m_detail;
};

#include "files/WholeFile.h"

#include "files/FileOpener.h"

#include <cerrno>
#include <memory>

// A buffered write can succeed while the disk is already full; only the
// flush shows it. Hence every step is checked, and any failure throws the
// temporary file away instead of committing it.
FileWriteResult saveWholeFile(const QString &path, const QByteArray &data)
{
    const std::unique_ptr<QSaveFile> file = FileOpener::current().saveFile(path);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly))
        return FileWriteResult::failure(path, *file, errno);
    errno = 0;
    if (file->write(data) != data.size() || !file->flush()) {
        const FileWriteResult failure = FileWriteResult::failure(path, *file, errno);
        file->cancelWriting(); // the temporary file goes with the object
        return failure;
    }
    errno = 0;
    if (!file->commit())
        return FileWriteResult::failure(path, *file, errno);
    return FileWriteResult::success(path);
}

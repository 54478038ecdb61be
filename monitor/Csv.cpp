#include "monitor/Csv.h"

#include "files/FileOpener.h"

#include <cerrno>

namespace csv {

QString field(const QString &value)
{
    const bool quote = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\n')) || value.contains(QLatin1Char('\r'))
                       || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!quote)
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString line(const QStringList &fields)
{
    QString text;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += field(fields[i]);
    }
    return text + kLineEnd;
}

FileWriteResult save(const QString &path, const QString &text)
{
    const std::unique_ptr<QSaveFile> file = FileOpener::current().saveFile(path);
    const QByteArray data = kUtf8Bom + text.toUtf8();
    errno = 0;
    if (!file->open(QIODevice::WriteOnly))
        return FileWriteResult::failure(path, *file, errno);
    errno = 0;
    if (file->write(data) != data.size() || !file->flush()) {
        const FileWriteResult failure = FileWriteResult::failure(path, *file, errno);
        file->cancelWriting();
        return failure;
    }
    errno = 0;
    if (!file->commit())
        return FileWriteResult::failure(path, *file, errno);
    return FileWriteResult::success(path);
}

} // namespace csv

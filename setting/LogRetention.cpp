/*
 * Names the daily log files and prunes a folder by the date in each name, not by file times.
 * prune() takes a list from logFiles(), which keeps what dayOf() recognises, sorted by day. It
 * walks that list once from the oldest, deleting on age or total size.
 */
#include "setting/LogRetention.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace {

struct LogFile {
    QString name;
    qint64 size = 0;
};

// The log files of the folder by day, oldest first.
std::map<QDate, LogFile> logFiles(const QString &folder)
{
    std::map<QDate, LogFile> files;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &info : entries) {
        const QDate day = LogRetention::dayOf(info.fileName());
        if (day.isValid())
            files[day] = {info.fileName(), info.size()};
    }
    return files;
}

} // namespace

QString LogRetention::fileName(QDate day)
{
    return QStringLiteral("KESTRA-") + QString::asprintf("%d%02d%02d", day.year(), day.month(), day.day()) +
           QStringLiteral("-Log.txt");
}

QDate LogRetention::dayOf(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^KESTRA-(\\d{4})(\\d{2})(\\d{2})-Log\\.txt$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return {};
    // Digits that form no date, such as 20240231, give an invalid QDate, and logFiles() skips that
    // file.
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QStringList LogRetention::prune(const QString &folder, QDate today, const LogLimits &limits)
{
    std::map<QDate, LogFile> files = logFiles(folder);
    qint64 total = 0;
    for (const auto &[day, file] : files)
        total += file.size;

    // With keepDays 30 on 31 March this is 1 March, whose file still stays.
    const QDate oldestKept = today.addDays(-limits.keepDays);
    QStringList removed;
    // Stopping at today also spares files dated later, though their sizes count in total.
    for (auto it = files.begin(); it != files.end() && it->first != today;) {
        const bool tooOld = it->first < oldestKept;
        if (!tooOld && total <= limits.maxFolderBytes) {
            ++it;
            continue;
        }
        // A file that cannot be removed still counts, so newer ones may go in its place.
        if (QFile::remove(folder + QLatin1Char('/') + it->second.name)) {
            removed << it->second.name;
            total -= it->second.size;
        }
        it = files.erase(it);
    }
    return removed;
}

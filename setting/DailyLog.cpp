#include "setting/DailyLog.h"

#include "files/FileOpener.h"
#include "setting/Gbk.h"
#include "setting/SettingLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>

namespace {

const char *const kLineBreak = "\r\n";

// Tells whether a file can be created in the folder (making it if needed).
bool folderWritable(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QFileInfo info(folder);
    return info.isDir() && info.isWritable();
}

// The first line of a new file, with the moment it was made.
QByteArray openingLine(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return toGbk(QString::asprintf("文件创建于%04d年%02d月%02d日 星期%d %02d时%02d分%02d秒%03d毫秒", d.year(),
                                   d.month(), d.day(), d.dayOfWeek() % 7, t.hour(), t.minute(), t.second(), t.msec()));
}

} // namespace

DailyLog::DailyLog(Clock clock)
    : m_clock(std::move(clock))
    , m_warnContext(std::make_unique<QObject>())
{
}

DailyLog::~DailyLog() = default;

// The log belongs in the Setting folder's Log/. When that cannot be
// written after all (a file in its place, a full or read-only disk), the
// user's own data folder takes the log, so that logging never stops the
// program.
QString DailyLog::chooseFolder(const QString &settingDir)
{
    const QString beside = settingDir + QStringLiteral("/Log");
    m_movedAway = false;
    if (folderWritable(beside))
        return beside;
    const QString perUser = SettingLocation::userDataFolder() + QStringLiteral("/Log");
    if (!folderWritable(perUser))
        return beside;
    m_movedAway = true;
    return perUser;
}

void DailyLog::OpenDailyLog(const QString &settingDir)
{
    const QDateTime now = m_clock();
    m_folder = chooseFolder(settingDir);
    startDay(now);

    QByteArray head;
    if (!QFileInfo::exists(m_path))
        head = openingLine(now);
    head += kLineBreak;
    const FileWriteResult result = append(head);
    m_writable = result.ok();
    if (!result)
        noteFailure(result);

    LogLine(QStringLiteral("打开软件，开始记录"));
    if (m_movedAway) {
        const QString text =
            QStringLiteral("Setting文件夹无法写入，日志改写到：%1").arg(QDir::toNativeSeparators(m_folder));
        write(text);
        warn(text);
    }
}

// A new day, at start or past midnight: its own file, and the old ones
// pruned. Its first entry makes the file with the opening line.
void DailyLog::startDay(const QDateTime &now)
{
    m_day = now.date();
    m_path = m_folder + QLatin1Char('/') + LogRetention::fileName(m_day);
    m_removed = LogRetention::prune(m_folder, m_day, m_limits);
}

QByteArray DailyLog::entry(const QDateTime &now, const QString &text) const
{
    const QTime t = now.time();
    QByteArray bytes = kLineBreak;
    bytes += QString::asprintf("%02d-%02d-%02d-%03d ", t.hour(), t.minute(), t.second(), t.msec()).toLatin1();
    bytes += toGbk(text);
    return bytes;
}

void DailyLog::LogLine(const QString &text)
{
    m_lastText = text;
    ++m_entries;
    if (onLine)
        onLine(text);
    write(text);
}

// The log's own notes (lost entries, removed files, a moved folder) are
// written here directly: they are about the log, not what the program did.
void DailyLog::write(const QString &text)
{
    if (m_path.isEmpty())
        return;
    const QDateTime now = m_clock();
    if (now.date() != m_day)
        startDay(now);

    QByteArray bytes;
    if (!QFileInfo::exists(m_path)) // a new day's file, or one lost at start
        bytes = openingLine(now) + kLineBreak;
    if (m_lost > 0)
        bytes += entry(now, QStringLiteral("此前有%1条记录未能写入日志").arg(m_lost));
    bytes += entry(now, text);

    const FileWriteResult result = append(bytes);
    m_writable = result.ok();
    if (!result) {
        ++m_lost;
        noteFailure(result);
        return;
    }
    m_lost = 0;
    if (!m_removed.isEmpty()) {
        const QString note = QStringLiteral("已删除%1个旧日志文件").arg(m_removed.size());
        m_removed.clear();
        write(note);
    }
}

// Unbuffered, so that a write the disk cannot take fails at once and leaves
// nothing behind to be written later; what did reach the file is cut off
// again, so the file only ever holds whole entries.
FileWriteResult DailyLog::append(const QByteArray &bytes)
{
    const std::unique_ptr<QFile> file = FileOpener::current().appendFile(m_path);
    errno = 0;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return FileWriteResult::failure(m_path, *file, errno);
    const qint64 before = file->size();
    errno = 0;
    if (file->write(bytes) == bytes.size() && file->flush()) {
        file->close();
        return FileWriteResult::success(m_path);
    }
    const FileWriteResult failure = FileWriteResult::failure(m_path, *file, errno);
    file->resize(before);
    return failure;
}

// Said once a run: a log that cannot be written must not stop the program,
// nor bury the user in boxes.
void DailyLog::noteFailure(const FileWriteResult &failure)
{
    if (m_warned)
        return;
    m_warned = true;
    std::fprintf(stderr, "kestra: cannot write the daily log %s: %s\n", qPrintable(failure.path()),
                 qPrintable(failure.detail()));
    warn(QStringLiteral("日志无法写入：%1\r\n原因：%2").arg(QDir::toNativeSeparators(m_folder), failure.causeText()));
}

// Without an event loop there is no one to show a box to; stderr has it.
void DailyLog::warn(const QString &text)
{
    if (!QCoreApplication::instance())
        return;
    QTimer::singleShot(0, m_warnContext.get(), [this, text] {
        if (onWarning)
            onWarning(text);
    });
}

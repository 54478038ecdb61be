#include "app/DailyLog.h"

#include "app/Gbk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

DailyLog::DailyLog(Clock clock)
    : m_clock(std::move(clock))
{
}

// The log belongs in Setting/Log beside the program. An installed program
// may not be allowed to write there; then the user's own data folder takes
// the log, so that logging never stops the program.
QString DailyLog::chooseFolder(const QString &exeDir)
{
    const QString beside = exeDir + QStringLiteral("/Setting/Log");
    if (folderWritable(beside))
        return beside;
    QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (perUser.isEmpty())
        perUser = QDir::homePath() + QStringLiteral("/.kestra");
    perUser += QStringLiteral("/Log");
    if (folderWritable(perUser))
        return perUser;
    return beside;
}

void DailyLog::OpenDailyLog(const QString &exeDir)
{
    const QDateTime now = m_clock();
    const QDate d = now.date();
    const QTime t = now.time();
    const QString folder = chooseFolder(exeDir);
    m_path = folder + QStringLiteral("/KESTRA-") + QString::asprintf("%d%02d%02d", d.year(), d.month(), d.day())
        + QStringLiteral("-Log.txt");
    m_writable = true;

    QByteArray head;
    if (!QFileInfo::exists(m_path)) {
        const QString opening = QString::asprintf("文件创建于%04d年%02d月%02d日 星期%d %02d时%02d分%02d秒%03d毫秒",
                                                  d.year(), d.month(), d.day(), d.dayOfWeek() % 7, t.hour(),
                                                  t.minute(), t.second(), t.msec());
        head = toGbk(opening);
    }
    head += kLineBreak;
    m_writable = append(head);
    LogLine(QStringLiteral("打开软件，开始记录"));
}

void DailyLog::LogLine(const QString &text)
{
    if (onLine)
        onLine(text);
    if (m_path.isEmpty())
        return;
    const QTime t = m_clock().time();
    QByteArray entry = kLineBreak;
    entry += QString::asprintf("%02d-%02d-%02d-%03d ", t.hour(), t.minute(), t.second(), t.msec()).toLatin1();
    entry += toGbk(text);
    m_writable = append(entry);
}

bool DailyLog::append(const QByteArray &bytes)
{
    QFile file(m_path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size())
        return true;
    // A log that cannot be written must not stop the program: say so once.
    if (!m_warned) {
        std::fprintf(stderr, "kestra: cannot write the daily log %s\n", qPrintable(m_path));
        m_warned = true;
    }
    return false;
}

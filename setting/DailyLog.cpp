#include "setting/DailyLog.h"

#include "files/AppendEnd.h"
#include "files/FileOpener.h"
#include "setting/Gbk.h"
#include "setting/SettingLocation.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

const char *const kLineBreak = "\r\n";

// How often the log looks whether its file is still in place, and after how
// many bytes written it looks sooner.
constexpr qint64 kLookEveryMs = 1000;
constexpr qsizetype kLookAfterBytes = 64 * 1024;

void appendDigits(QByteArray &bytes, int value, int digits)
{
    char text[3];
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        text[i] = char('0' + value % 10);
    bytes.append(text, digits);
}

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

DailyLog::~DailyLog() { writeHeld(); }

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
    writeHeld();
    const QDateTime now = m_clock();
    closeFile();
    m_folder = chooseFolder(settingDir);
    startDay(now);

    const FileWriteResult result = append(now, QByteArray(), true);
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

// "\r\nHH-mm-ss-zzz " and the text.
void DailyLog::appendEntry(QByteArray &bytes, const QDateTime &now, const QString &text) const
{
    const QTime t = now.time();
    bytes += kLineBreak;
    appendDigits(bytes, t.hour(), 2);
    bytes += '-';
    appendDigits(bytes, t.minute(), 2);
    bytes += '-';
    appendDigits(bytes, t.second(), 2);
    bytes += '-';
    appendDigits(bytes, t.msec(), 3);
    bytes += ' ';
    bytes += toGbk(text);
}

void DailyLog::LogLine(const QString &text)
{
    count(text);
    write(text);
}

void DailyLog::LogLines(const QString &first, const QString &second)
{
    count(first);
    count(second);
    write(first, &second);
}

void DailyLog::holdLine(const QString &text)
{
    count(text);
    write(text, nullptr, true);
}

void DailyLog::count(const QString &text)
{
    m_lastText = text;
    ++m_entries;
    if (onLine)
        onLine(text);
}

// The log's own notes (lost entries, removed files, a moved folder) are
// written here directly: they are about the log, not what the program did.
// Each entry is made with its own moment; held entries go before it.
void DailyLog::write(const QString &text, const QString *second, bool hold)
{
    if (m_path.isEmpty())
        return;
    const QDateTime now = m_clock();
    if (now.date() != m_day) {
        writeHeld(now);
        closeFile();
        startDay(now);
    }

    if (m_held.isEmpty() && m_lost > 0)
        appendEntry(m_held, now, QStringLiteral("此前有%1条记录未能写入日志").arg(m_lost));
    appendEntry(m_held, now, text);
    ++m_heldEntries;
    if (second) {
        appendEntry(m_held, now, *second);
        ++m_heldEntries;
    }
    if (!hold || !canHold())
        writeHeld(now);
}

void DailyLog::writeHeld()
{
    if (!m_held.isEmpty())
        writeHeld(m_clock());
}

void DailyLog::writeHeld(const QDateTime &now)
{
    if (m_held.isEmpty())
        return;
    const QByteArray bytes = std::exchange(m_held, QByteArray());
    const int entries = std::exchange(m_heldEntries, 0);
    const FileWriteResult result = append(now, bytes, false);
    m_writable = result.ok();
    if (!result) {
        m_lost += entries;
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

// Held entries are written before this thread's event loop waits; without
// an event loop nothing would write them, so nothing is held.
bool DailyLog::canHold()
{
    QAbstractEventDispatcher *loop = QAbstractEventDispatcher::instance();
    if (!loop || !QCoreApplication::instance())
        return false;
    if (m_heldUntilIdleOf != loop) {
        m_heldUntilIdleOf = loop;
        QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, m_warnContext.get(), [this] { writeHeld(); });
    }
    return true;
}

// Looking costs a call to the system, so the log looks about once a second
// (or after as many bytes as a busy line writes in a second); until then
// it keeps what it wrote, to write it again should the file have gone.
// Returns that when the file has gone (and closes it), else nothing.
QByteArray DailyLog::lookForTheFile(const QDateTime &now)
{
    if (!m_file)
        return QByteArray();
    const qint64 since = m_lastLook.msecsTo(now);
    if (since >= 0 && since < kLookEveryMs && m_sinceLook.size() < kLookAfterBytes)
        return QByteArray();
    m_lastLook = now;
    QByteArray gone;
    if (!QFileInfo::exists(m_path)) {
        gone = m_sinceLook;
        closeFile();
    }
    m_sinceLook.clear();
    return gone;
}

// `bytes` go to the day's file in one unbuffered write, so that a write the
// disk cannot take fails at once and leaves nothing behind to be written
// later; what did reach the file is cut off again, so the file only ever
// holds whole entries. A file the log makes starts with the opening line;
// `runStart` puts the line break that separates a run in an existing file.
FileWriteResult DailyLog::append(const QDateTime &now, const QByteArray &bytes, bool runStart)
{
    QByteArray body = lookForTheFile(now);
    if (!m_file || fileStale()) {
        closeFile();
        const FileWriteResult opened = openFile(now);
        if (!opened)
            return opened;
    }
    if (runStart && !m_fileMade)
        body += kLineBreak;
    body += bytes;
    const QByteArray out = m_fileMade ? openingLine(now) + kLineBreak + body : body;

    errno = 0;
    const qint64 written = moveToAppendEnd(*m_file) ? m_file->write(out) : -1;
    if (written == out.size()) {
        m_fileMade = false;
        m_sinceLook += body;
        return FileWriteResult::success(m_path);
    }
    const FileWriteResult failure = FileWriteResult::failure(m_path, *m_file, errno);
    if (written > 0)
        m_file->resize(m_file->size() - written);
    closeFile();
    return failure;
}

FileWriteResult DailyLog::openFile(const QDateTime &now)
{
    m_fileMade = !QFileInfo::exists(m_path);
    std::unique_ptr<QFile> file = FileOpener::current().appendFile(m_path);
    m_openerInstalls = FileOpener::installs();
    errno = 0;
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return FileWriteResult::failure(m_path, *file, errno);
    m_file = std::move(file);
    m_lastLook = now;
    m_sinceLook.clear();
    return FileWriteResult::success(m_path);
}

// A file opened through an opener no longer in use (a test's failing files)
// is opened again through the one in use.
bool DailyLog::fileStale() const { return m_openerInstalls != FileOpener::installs(); }

void DailyLog::closeFile()
{
    m_file.reset();
    m_sinceLook.clear();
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

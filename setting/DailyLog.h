#pragma once

#include "files/FileWriteResult.h"
#include "setting/LocalClock.h"
#include "setting/LogRetention.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QAbstractEventDispatcher;
class QObject;

// The per-day text log: "Log/KESTRA-<yyyymmdd>-Log.txt" in the Setting
// folder, one time-stamped entry per line, in GBK. The day's file stays open
// between entries, and each entry is handed to the system in the call that
// logs it (unbuffered), so that a crash of the program loses none. Only the
// entries that open an exchange on the line (holdLine) wait, to go in one
// write with the entry that ends it, and never past the moment the event
// loop next waits: a crash loses at most the lines of that exchange.
//
// An entry reaches the file whole or not at all, and the log knows which:
// entries that could not be written are counted, and once writing works
// again a line says how many were lost. A failed write closes the file, and
// the next entry opens it again. A run that passes midnight moves on to the
// new day's file, and old files are removed within the limits (at start and
// at each change of day). About once a second the log looks whether its file
// is still there: when it was removed, the log makes it again with the
// opening line and the entries written since the last look.
class DailyLog {
public:
    using Clock = std::function<QDateTime()>;

    explicit DailyLog(Clock clock = &LocalClock::shared);
    ~DailyLog();

    // Applies from the next start or change of day.
    void setLimits(const LogLimits &limits) { m_limits = limits; }

    // Chooses the folder, makes today's path, removes old files, writes the
    // opening line of a new file, then the line break that separates this
    // run, and logs the start.
    void OpenDailyLog(const QString &settingDir);

    void LogLine(const QString &text);
    // Two entries in one write (a reply and the verdict on it).
    void LogLines(const QString &first, const QString &second);
    // An entry that opens an exchange (the read asked, the request sent):
    // held, in order, until the next entry that is not held, or until the
    // event loop is about to wait. Without an event loop it is written at once.
    void holdLine(const QString &text);
    // Writes the held entries now.
    void writeHeld();

    QString path() const { return m_path; }
    // The folder the log goes to: the Setting folder's Log/, or the user's
    // own data folder when that cannot be written.
    QString folder() const { return m_folder; }
    bool movedAway() const { return m_movedAway; }
    // False after an entry that could not be written.
    bool writable() const { return m_writable; }
    // Entries not written since the last one that was.
    int lostEntries() const { return m_lost; }
    // The text of the last entry and the number of entries of this run, so
    // that a caller can tell whether a text was just logged.
    const QString &lastText() const { return m_lastText; }
    std::uint64_t entryCount() const { return m_entries; }

    // Every text logged, as it is logged (tests and the log view listen).
    std::function<void(const QString &text)> onLine;
    // What the user must hear of: the folder the log moved to (at start) and
    // the first entry that could not be written (once a run). It is called
    // from the event loop, never from inside the entry: a box runs a nested
    // loop in which the engine's ticks keep coming.
    std::function<void(const QString &text)> onWarning;

private:
    void write(const QString &text, const QString *second = nullptr, bool hold = false);
    void writeHeld(const QDateTime &now);
    bool canHold();
    void count(const QString &text);
    void startDay(const QDateTime &now);
    void appendEntry(QByteArray &bytes, const QDateTime &now, const QString &text) const;
    QByteArray lookForTheFile(const QDateTime &now);
    FileWriteResult append(const QDateTime &now, const QByteArray &bytes, bool runStart);
    FileWriteResult openFile(const QDateTime &now);
    bool fileStale() const;
    void closeFile();
    void noteFailure(const FileWriteResult &failure);
    void warn(const QString &text);
    QString chooseFolder(const QString &settingDir);

    Clock m_clock;
    LogLimits m_limits;
    QString m_folder;
    QString m_path;
    QDate m_day;
    QStringList m_removed;         // old files removed at the last start or change of day
    std::unique_ptr<QFile> m_file; // the day's file while it is open
    unsigned m_openerInstalls = 0; // FileOpener::installs() when it was opened
    bool m_fileMade = false;       // opened where there was no file
    QDateTime m_lastLook;          // when the log last saw its file in place
    QByteArray m_sinceLook;        // what it wrote to the file since then
    bool m_movedAway = false;
    bool m_writable = false;
    bool m_warned = false;
    int m_lost = 0;
    QByteArray m_held;                                    // entries made and not yet written, in order
    int m_heldEntries = 0;                                // how many of them (the log's own notes aside)
    QPointer<QAbstractEventDispatcher> m_heldUntilIdleOf; // the loop that writes them before it waits
    QString m_lastText;
    std::uint64_t m_entries = 0;
    std::unique_ptr<QObject> m_warnContext;
};

#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

// The per-day text log: one file per day on which the program started,
// "Setting/Log/KESTRA-<yyyymmdd>-Log.txt" under the program's folder, one
// time-stamped entry per line, in GBK. Every entry opens, appends and closes
// the file, so it is on disk as soon as LogLine returns.
class DailyLog {
public:
    using Clock = std::function<QDateTime()>;

    explicit DailyLog(Clock clock = &QDateTime::currentDateTime);

    // Computes the file's path from today's date (kept for the whole run,
    // also past midnight), writes the opening line of a new file, then the
    // line break that separates this run, and logs the start.
    void OpenDailyLog(const QString &exeDir);

    void LogLine(const QString &text);

    QString path() const { return m_path; }
    bool writable() const { return m_writable; }

    // Every text logged, as it is logged (tests and the log view listen).
    std::function<void(const QString &text)> onLine;

private:
    bool append(const QByteArray &bytes);
    static QString chooseFolder(const QString &exeDir);

    Clock m_clock;
    QString m_path;
    bool m_writable = false;
    bool m_warned = false;
};

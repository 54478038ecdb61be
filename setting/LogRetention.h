#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// How much log the program keeps: a log left to grow fills the disk of a PC
// that nobody cleans, and a full disk costs the settings files too.
struct LogLimits {
    int keepDays = 30;                           // files older than this go
    qint64 maxFolderBytes = 500LL * 1024 * 1024; // the log files together
};

// The log folder's housekeeping. Only the log's own files, named
// KESTRA-yyyymmdd-Log.txt, are ever removed, oldest first, and never today's;
// whatever else the folder holds is left alone and not counted.
class LogRetention {
public:
    static QString fileName(QDate day);
    // The day in a log file's name; invalid for any other name.
    static QDate dayOf(const QString &fileName);

    // Removes the files older than limits.keepDays before `today`, then the
    // oldest ones until the rest fit in limits.maxFolderBytes (today's file
    // may exceed it on its own). Returns the names of the files removed.
    static QStringList prune(const QString &folder, QDate today, const LogLimits &limits);
};

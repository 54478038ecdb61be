#pragma once

#include <QFile>
#include <QSaveFile>
#include <QString>

#include <memory>

// Makes the file objects through which the program writes its files: a
// QSaveFile for the settings files, a QFile for appending to the log. The
// program uses the plain Qt classes; a test installs an opener whose files
// fail the way a full disk, a read-only mount or a folder without access
// makes them fail, and so checks that no failure goes unnoticed.
class FileOpener {
public:
    virtual ~FileOpener() = default;

    virtual std::unique_ptr<QSaveFile> saveFile(const QString &path) { return std::make_unique<QSaveFile>(path); }
    virtual std::unique_ptr<QFile> appendFile(const QString &path) { return std::make_unique<QFile>(path); }

    // The opener in use: the plain one unless another has been installed.
    static FileOpener &current();
    // Puts `opener` in use (nullptr: the plain one again). It must outlive
    // its use.
    static void install(FileOpener *opener);
    // Counts the calls of install(), so that a file kept open can tell that
    // the opener it came from is no longer the one in use.
    static unsigned installs();
};

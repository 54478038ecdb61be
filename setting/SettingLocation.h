#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the program keeps its Setting folder (ComSet.ini, Parameter.ini,
// KESTRA.ini, Calibration.ini, Contact.ini and Log/).
//
// A copy of the program in a folder of its own keeps Setting/ beside
// itself, as it always has: it can be carried on a stick. A program that
// cannot write there (installed under /usr or Program Files, or on read-only
// media) keeps it in the user's data folder instead, which starts with the
// defaults: the INI files of the installed share folder, or of the read-only
// Setting/ beside the program. Every file the program writes follows the one
// folder chosen here, so the window, kestra-cli and the log agree.
struct SettingLocation {
    QString folder; // where every file is read and written
    bool besideProgram = true;
    QString defaultsFolder; // read-only defaults (the help file is read from here); may be empty
    QStringList seeded;     // files copied from defaultsFolder on this start

    // A folder can be written when a file can be made in it.
    using CanWrite = std::function<bool(const QString &folder)>;
    static bool folderWritable(const QString &folder);

    // `exeDir` is the program's folder; `userFolder` the user's data folder
    // for the program (see userDataFolder()). The chosen folder exists on
    // return unless it cannot be made; a save into it then reports the
    // failure as every save does.
    static SettingLocation resolve(const QString &exeDir, const QString &userFolder,
                                   const CanWrite &canWrite = &folderWritable);

    // Setting/ beside the program, as it is (tests, --home).
    static SettingLocation besideProgramIn(const QString &exeDir);

    // The user's data folder for the program: ~/.local/share/kestra (or
    // $XDG_DATA_HOME/kestra); on Windows %LOCALAPPDATA%\KESTRA.
    static QString userDataFolder();
    // The installed defaults beside an installed program: <prefix>/share/kestra
    // for <prefix>/bin/kestra. None on Windows, where an installed program's
    // defaults are the read-only Setting\ beside it.
    static QString installedDefaults(const QString &exeDir);
};

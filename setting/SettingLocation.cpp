#include "setting/SettingLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kSettingName = QStringLiteral("Setting");

// The defaults a user's folder starts from: the program's own settings,
// never a user's data (ComSet.ini, Parameter.ini and the log start empty).
const QStringList kSeedFiles = {QStringLiteral("Calibration.ini"), QStringLiteral("Contact.ini"),
                                QStringLiteral("KESTRA.ini")};

// Copies each default the folder lacks; a file the user already has is
// never replaced.
QStringList seed(const QString &from, const QString &to)
{
    QStringList copied;
    if (from.isEmpty())
        return copied;
    for (const QString &name : kSeedFiles) {
        const QString source = from + QLatin1Char('/') + name;
        const QString target = to + QLatin1Char('/') + name;
        if (!QFileInfo::exists(source) || QFileInfo::exists(target))
            continue;
        if (QFile::copy(source, target)) {
            // A copy of a read-only default must stay writable for the user.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied << name;
        }
    }
    return copied;
}

} // namespace

bool SettingLocation::folderWritable(const QString &folder)
{
    if (!QFileInfo(folder).isDir())
        return false;
    QTemporaryFile probe(folder + QStringLiteral("/.write-probe-XXXXXX"));
    return probe.open();
}

SettingLocation SettingLocation::besideProgramIn(const QString &exeDir)
{
    SettingLocation location;
    location.folder = exeDir + QLatin1Char('/') + kSettingName;
    return location;
}

SettingLocation SettingLocation::resolve(const QString &exeDir, const QString &userFolder, const CanWrite &canWrite)
{
    SettingLocation location;
    const QString beside = exeDir + QLatin1Char('/') + kSettingName;
    const QString installed = installedDefaults(exeDir);
    const bool besideExists = QFileInfo(beside).isDir();

    // A portable copy: its Setting folder, or a new one where the program
    // may write and is not an installed program (whose bin/ is no place
    // for settings even when root could write there).
    if (besideExists ? canWrite(beside) : (installed.isEmpty() && canWrite(exeDir))) {
        QDir().mkpath(beside);
        location.folder = beside;
        return location;
    }

    location.besideProgram = false;
    location.folder = userFolder;
    location.defaultsFolder = besideExists ? beside : installed;
    QDir().mkpath(userFolder);
    location.seeded = seed(location.defaultsFolder, userFolder);
    return location;
}

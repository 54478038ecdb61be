#include "setting/SettingLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

// The places of the XDG rules and of an installed Unix program.

QString SettingLocation::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kestra");
}

QString SettingLocation::installedDefaults(const QString &exeDir)
{
    const QString share = QDir::cleanPath(exeDir + QStringLiteral("/../share/kestra"));
    if (QFileInfo(exeDir).fileName() == QLatin1String("bin") && QFileInfo(share).isDir())
        return share;
    return {};
}

#include "setting/SettingLocation.h"

#include <QDir>
#include <QStandardPaths>

// Windows keeps a program's data for each user in %LOCALAPPDATA%. The
// variable is read first, so that a session that points it elsewhere is
// followed; without it, the known folder Qt asks the shell for.
//
// The setup program installs the defaults as the Setting folder beside
// kestra.exe, which a user cannot write under
// Program Files: the rule for a read-only Setting folder takes them from
// there, so there is no other place to name.

QString SettingLocation::userDataFolder()
{
    QString localAppData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    if (localAppData.isEmpty())
        localAppData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return localAppData + QStringLiteral("/KESTRA");
}

QString SettingLocation::installedDefaults(const QString &) { return {}; }

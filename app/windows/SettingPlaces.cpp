#include "app/SettingLocation.h"

#include <QStandardPaths>

// Windows keeps a program's data for each user in %LOCALAPPDATA% (Qt's
// generic data location there). The setup program installs the defaults as
// the Setting folder beside kestra.exe, which a user cannot write under
// Program Files: the rule for a read-only Setting folder takes them from
// there, so there is no other place to name.

QString SettingLocation::userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/KESTRA");
}

QString SettingLocation::installedDefaults(const QString &) { return {}; }

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Points the user's data folder (SettingLocation::userDataFolder()) at
// `parent` for as long as the object lives: XDG_DATA_HOME on Linux,
// %LOCALAPPDATA% on Windows.
class UserDataFolder {
public:
    explicit UserDataFolder(const QString &parent)
        : m_before(qgetenv(kVariable))
    {
        qputenv(kVariable, parent.toLocal8Bit());
    }
    ~UserDataFolder()
    {
        if (m_before.isNull())
            qunsetenv(kVariable);
        else
            qputenv(kVariable, m_before);
    }
    UserDataFolder(const UserDataFolder &) = delete;
    UserDataFolder &operator=(const UserDataFolder &) = delete;

private:
#ifdef Q_OS_WIN
    static constexpr const char *kVariable = "LOCALAPPDATA";
#else
    static constexpr const char *kVariable = "XDG_DATA_HOME";
#endif
    QByteArray m_before;
};

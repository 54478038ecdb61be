#pragma once

#include "serial_fakes.h"
#include "setting/SettingLocation.h"
#include "toolkit/ScriptedUi.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A scratch tree with a program folder, an installed layout beside it and
// a user's data folder, and a writability that the test decides (a test
// run as root could write anywhere).
class SettingLocationTest : public ::testing::Test {
protected:
    QString path(const QString &relative) const { return root.path() + QLatin1Char('/') + relative; }

    // <prefix>/bin and <prefix>/share/kestra with the package's defaults.
    QString installedProgram()
    {
        writeFile(path("usr/share/kestra/Calibration.ini"), "[Calibration]\r\nCode=7\r\n");
        writeFile(path("usr/share/kestra/Contact.ini"), "[Contact]\r\n");
        writeFile(path("usr/share/kestra/KESTRA.ini"), "[Live]\r\nRefresh=standard\r\n");
        writeFile(path("usr/share/kestra/帮助文件.pdf"), "%PDF");
        QDir().mkpath(path("usr/bin"));
        return path("usr/bin");
    }

    SettingLocation resolve(const QString &exeDir, bool programFolderWritable)
    {
        const QString user = userFolder();
        return SettingLocation::resolve(
            exeDir, user, [&](const QString &folder) { return folder.startsWith(user) || programFolderWritable; });
    }

    QString userFolder() const { return path("home/.local/share/kestra"); }

    // An installed Windows program: its defaults are the Setting folder
    // beside kestra.exe, which the user cannot write.
    QString programFilesCopy()
    {
        const QString exeDir = path("Program Files/KESTRA");
        writeFile(exeDir + "/Setting/Calibration.ini", "[Calibration]\r\nCode=5\r\n");
        writeFile(exeDir + "/Setting/Contact.ini", "[Contact]\r\n");
        writeFile(exeDir + "/Setting/KESTRA.ini", "[Live]\r\nRefresh=standard\r\n");
        writeFile(exeDir + "/Setting/帮助文件.pdf", "%PDF zh");
        writeFile(exeDir + "/Setting/Help-en.pdf", "%PDF en");
        QDir().mkpath(exeDir + "/Setting/Log");
        return exeDir;
    }

    std::unique_ptr<CKESTRADlg> window(const QString &exeDir, tk::ScriptedUi &ui,
                                       tk::Language language = tk::Language::Chinese)
    {
        AppOptions options;
        options.language = language;
        options.exeDir = exeDir;
        options.setting = resolve(exeDir, false);
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"COM1"});
        return std::make_unique<CKESTRADlg>(ui, std::move(options));
    }

    QTemporaryDir root;
};

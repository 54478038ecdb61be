#include "../SettingLocationFixture.h"

#include <gtest/gtest.h>

// A program installed the Unix way: <prefix>/bin/kestra with its defaults in
// <prefix>/share/kestra (Windows has no such layout: its installed defaults
// are the Setting folder beside kestra.exe).
namespace {

TEST_F(SettingLocationTest, AnInstalledProgramUsesTheUsersFolderSeededWithTheDefaults)
{
    const QString bin = installedProgram();
    for (bool rootCouldWriteBin : {false, true}) {
        SCOPED_TRACE(rootCouldWriteBin);
        const SettingLocation location = resolve(bin, rootCouldWriteBin);
        EXPECT_EQ(location.folder, userFolder());
        EXPECT_FALSE(location.besideProgram);
        EXPECT_EQ(location.defaultsFolder, path("usr/share/kestra"));
        EXPECT_FALSE(QFileInfo::exists(bin + "/Setting"));
    }
    EXPECT_EQ(readFile(userFolder() + "/Calibration.ini"), "[Calibration]\r\nCode=7\r\n");
    EXPECT_TRUE(QFileInfo::exists(userFolder() + "/Contact.ini"));
    EXPECT_TRUE(QFileInfo::exists(userFolder() + "/KESTRA.ini"));
    // The guide is read from the share folder, so an update brings the new one.
    EXPECT_FALSE(QFileInfo::exists(userFolder() + "/帮助文件.pdf"));
}

TEST_F(SettingLocationTest, TheUsersOwnFilesAreNeverReplacedByTheDefaults)
{
    const QString bin = installedProgram();
    EXPECT_EQ(resolve(bin, false).seeded, (QStringList{"Calibration.ini", "Contact.ini", "KESTRA.ini"}));
    writeFile(userFolder() + "/Calibration.ini", "[Calibration]\r\nCode=9\r\n");
    QFile::remove(userFolder() + "/Contact.ini");

    const SettingLocation again = resolve(bin, false);
    EXPECT_EQ(again.seeded, QStringList{"Contact.ini"});
    EXPECT_EQ(readFile(userFolder() + "/Calibration.ini"), "[Calibration]\r\nCode=9\r\n");
}

// The window of an installed program: the log, ComSet.ini and the guide
// follow the user's folder.
TEST_F(SettingLocationTest, TheWindowWritesEveryFileIntoTheChosenFolder)
{
    const QString bin = installedProgram();
    tk::ScriptedUi ui;
    const std::unique_ptr<CKESTRADlg> window = this->window(bin, ui);
    CKESTRADlg &dlg = *window;
    QStringList logged;
    dlg.log().onLine = [&](const QString &t) { logged << t; };
    dlg.onInitDialog();

    EXPECT_EQ(dlg.log().folder(), userFolder() + "/Log");
    EXPECT_TRUE(QFileInfo::exists(dlg.log().path()));
    EXPECT_TRUE(logged.contains(QStringLiteral("设置文件夹：%1").arg(QDir::toNativeSeparators(userFolder()))));
    EXPECT_EQ(dlg.settingDir(), userFolder());
    EXPECT_FALSE(QFileInfo::exists(bin + "/Setting"));
    EXPECT_EQ(dlg.helpMenu().helpFilePath(), path("usr/share/kestra/帮助文件.pdf"));
}

} // namespace

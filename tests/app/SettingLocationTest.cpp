/*
 * Tests which folder the program uses for its settings and what is copied there on the first
 * start. The fixture builds program folders in a scratch tree and decides through a callback
 * whether they count as writable. A writable program folder keeps Setting beside it; otherwise the
 * user's folder is used and seeded from any defaults found. Two tests resolve the same program
 * folder again, because a later start must work with what an earlier one left behind.
 */
#include "SettingLocationFixture.h"

#include <gtest/gtest.h>

namespace {

TEST_F(SettingLocationTest, AWritableProgramFolderKeepsSettingBesideIt)
{
    QDir().mkpath(path("portable/Setting"));
    const SettingLocation withFolder = resolve(path("portable"), true);
    EXPECT_EQ(withFolder.folder, path("portable/Setting"));
    EXPECT_TRUE(withFolder.besideProgram);

    // No Setting folder yet: it is made beside the program.
    QDir().mkpath(path("fresh"));
    const SettingLocation fresh = resolve(path("fresh"), true);
    EXPECT_EQ(fresh.folder, path("fresh/Setting"));
    EXPECT_TRUE(QFileInfo(path("fresh/Setting")).isDir());
    // Choosing the folder beside the program must not create the user's folder as a side effect.
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

TEST_F(SettingLocationTest, AReadOnlyPortableCopySeedsTheUsersFolderFromItsOwnSetting)
{
    writeFile(path("stick/Setting/Calibration.ini"), "[Calibration]\r\nCode=3\r\n");
    const SettingLocation location = resolve(path("stick"), false);
    EXPECT_EQ(location.folder, userFolder());
    EXPECT_EQ(location.defaultsFolder, path("stick/Setting"));
    // The list holds the names of the files copied by this call, without their folder.
    EXPECT_EQ(location.seeded, QStringList{"Calibration.ini"});
}

TEST_F(SettingLocationTest, NoFolderAnywhereStartsAnEmptyUsersFolder)
{
    // The folder is read-only just in the eyes of the callback. The disk would accept a write, so
    // the last check shows that resolve() obeys the answer it is given.
    QDir().mkpath(path("readonly"));
    const SettingLocation location = resolve(path("readonly"), false);
    EXPECT_EQ(location.folder, userFolder());
    EXPECT_TRUE(location.defaultsFolder.isEmpty());
    EXPECT_TRUE(location.seeded.isEmpty());
    EXPECT_TRUE(QFileInfo(userFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(path("readonly/Setting")));
}

TEST_F(SettingLocationTest, TheWritabilityProbeMakesAFileAndLeavesNone)
{
    // This is the real probe on the real file system, not the fixture's callback.
    EXPECT_TRUE(SettingLocation::folderWritable(root.path()));
    EXPECT_FALSE(SettingLocation::folderWritable(path("missing")));
    // QDir::Hidden makes the listing include dot files, so a probe file with such a name would be
    // noticed too.
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Windows: a program installed under Program Files cannot write its Setting
// folder; the user's folder starts from it, and the guides stay there until
// the user has a copy of their own.
TEST_F(SettingLocationTest, AProgramUnderProgramFilesStartsTheUsersFolderFromItsSetting)
{
    const QString exeDir = programFilesCopy();
    const SettingLocation location = resolve(exeDir, false);
    EXPECT_EQ(location.folder, userFolder());
    EXPECT_FALSE(location.besideProgram);
    EXPECT_EQ(location.defaultsFolder, exeDir + "/Setting");
    // The two PDF guides also lie in the defaults folder but are not copied, which is why the help
    // path below still points beside the program.
    EXPECT_EQ(location.seeded, (QStringList{"Calibration.ini", "Contact.ini", "KESTRA.ini"}));
    EXPECT_EQ(readFile(userFolder() + "/Calibration.ini"), "[Calibration]\r\nCode=5\r\n");

    tk::ScriptedUi ui;
    const std::unique_ptr<CKESTRADlg> chinese = window(exeDir, ui);
    QStringList logged;
    // The callback is attached before onInitDialog(), since the line naming the settings folder is
    // logged during that call.
    chinese->log().onLine = [&](const QString &t) { logged << t; };
    chinese->onInitDialog();
    EXPECT_EQ(chinese->log().folder(), userFolder() + "/Log");
    EXPECT_TRUE(QFileInfo::exists(chinese->log().path()));
    EXPECT_TRUE(logged.contains(QStringLiteral("设置文件夹：%1").arg(QDir::toNativeSeparators(userFolder()))));
    EXPECT_EQ(chinese->settingDir(), userFolder());
    // programFilesCopy() made this Log folder in advance, so an empty listing shows that the
    // window logged elsewhere.
    EXPECT_EQ(QDir(exeDir + "/Setting/Log").entryList(QDir::Files), QStringList());
    EXPECT_EQ(chinese->helpMenu().helpFilePath(), exeDir + "/Setting/帮助文件.pdf");

    const std::unique_ptr<CKESTRADlg> english = window(exeDir, ui, tk::Language::English);
    english->onInitDialog();
    EXPECT_EQ(english->helpMenu().helpFilePath(), exeDir + "/Setting/Help-en.pdf");
    // The same window finds the new guide without a restart, so the path is looked up at each call
    // rather than kept from the start.
    writeFile(userFolder() + "/Help-en.pdf", "%PDF the user's own");
    EXPECT_EQ(english->helpMenu().helpFilePath(), userFolder() + "/Help-en.pdf");
}

TEST_F(SettingLocationTest, TheUsersOwnFilesAreNeverReplacedByTheSettingBesideTheProgram)
{
    const QString exeDir = programFilesCopy();
    EXPECT_EQ(resolve(exeDir, false).seeded, (QStringList{"Calibration.ini", "Contact.ini", "KESTRA.ini"}));
    writeFile(userFolder() + "/Calibration.ini", "[Calibration]\r\nCode=9\r\n");
    // One file is changed and another removed, so the second resolve() must tell them apart: it
    // restores the missing Contact.ini and leaves Code=9 alone.
    QFile::remove(userFolder() + "/Contact.ini");

    const SettingLocation again = resolve(exeDir, false);
    EXPECT_EQ(again.seeded, QStringList{"Contact.ini"});
    EXPECT_EQ(readFile(userFolder() + "/Calibration.ini"), "[Calibration]\r\nCode=9\r\n");
}

// %LOCALAPPDATA%\KESTRA on Windows, the XDG data folder elsewhere.
TEST(SettingLocationPlaces, TheUsersFolderIsWhereTheSystemKeepsProgramData)
{
#ifdef Q_OS_WIN
    // Qt paths use forward slashes while the variable holds backslashes, so it is converted before
    // the comparison.
    const QString localAppData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    ASSERT_FALSE(localAppData.isEmpty());
    EXPECT_EQ(SettingLocation::userDataFolder(), localAppData + "/KESTRA");
    EXPECT_TRUE(SettingLocation::installedDefaults("C:/Program Files/KESTRA").isEmpty());
#else
    QTemporaryDir data;
    // qgetenv returns a null array for an unset variable and an empty one for a variable set to
    // nothing. The restore below relies on that difference.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    // EXPECT lets the test go on after a mismatch, so the environment is restored for the tests
    // that follow in this process.
    EXPECT_EQ(SettingLocation::userDataFolder(), data.path() + "/kestra");
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
#endif
}

} // namespace

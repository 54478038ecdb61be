#include "app/CKESTRADlg.h"
#include "app/SettingLocation.h"
#include "serial_fakes.h"
#include "toolkit/ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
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
        return SettingLocation::resolve(exeDir, user, [&](const QString &folder) {
            return folder.startsWith(user) || programFolderWritable;
        });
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
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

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

TEST_F(SettingLocationTest, AReadOnlyPortableCopySeedsTheUsersFolderFromItsOwnSetting)
{
    writeFile(path("stick/Setting/Calibration.ini"), "[Calibration]\r\nCode=3\r\n");
    const SettingLocation location = resolve(path("stick"), false);
    EXPECT_EQ(location.folder, userFolder());
    EXPECT_EQ(location.defaultsFolder, path("stick/Setting"));
    EXPECT_EQ(location.seeded, QStringList{"Calibration.ini"});
}

TEST_F(SettingLocationTest, NoFolderAnywhereStartsAnEmptyUsersFolder)
{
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
    EXPECT_TRUE(SettingLocation::folderWritable(root.path()));
    EXPECT_FALSE(SettingLocation::folderWritable(path("missing")));
    EXPECT_TRUE(QDir(root.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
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
    dlg.OnInitDialog();

    EXPECT_EQ(dlg.log().folder(), userFolder() + "/Log");
    EXPECT_TRUE(QFileInfo::exists(dlg.log().path()));
    EXPECT_TRUE(logged.contains(QStringLiteral("设置文件夹：%1").arg(QDir::toNativeSeparators(userFolder()))));
    EXPECT_EQ(dlg.settingDir(), userFolder());
    EXPECT_FALSE(QFileInfo::exists(bin + "/Setting"));
    EXPECT_EQ(dlg.helpMenu().helpFilePath(), path("usr/share/kestra/帮助文件.pdf"));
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
    EXPECT_EQ(location.seeded, (QStringList{"Calibration.ini", "Contact.ini", "KESTRA.ini"}));
    EXPECT_EQ(readFile(userFolder() + "/Calibration.ini"), "[Calibration]\r\nCode=5\r\n");

    tk::ScriptedUi ui;
    const std::unique_ptr<CKESTRADlg> chinese = window(exeDir, ui);
    chinese->OnInitDialog();
    EXPECT_EQ(chinese->log().folder(), userFolder() + "/Log");
    EXPECT_EQ(QDir(exeDir + "/Setting/Log").entryList(QDir::Files), QStringList());
    EXPECT_EQ(chinese->helpMenu().helpFilePath(), exeDir + "/Setting/帮助文件.pdf");

    const std::unique_ptr<CKESTRADlg> english = window(exeDir, ui, tk::Language::English);
    english->OnInitDialog();
    EXPECT_EQ(english->helpMenu().helpFilePath(), exeDir + "/Setting/Help-en.pdf");
    writeFile(userFolder() + "/Help-en.pdf", "%PDF the user's own");
    EXPECT_EQ(english->helpMenu().helpFilePath(), userFolder() + "/Help-en.pdf");
}

// %LOCALAPPDATA%\KESTRA on Windows, the XDG data folder elsewhere.
TEST(SettingLocationPlaces, TheUsersFolderIsWhereTheSystemKeepsProgramData)
{
#ifdef Q_OS_WIN
    const QString localAppData = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
    ASSERT_FALSE(localAppData.isEmpty());
    EXPECT_EQ(SettingLocation::userDataFolder(), localAppData + "/KESTRA");
    EXPECT_TRUE(SettingLocation::installedDefaults("C:/Program Files/KESTRA").isEmpty());
#else
    QTemporaryDir data;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    EXPECT_EQ(SettingLocation::userDataFolder(), data.path() + "/kestra");
    if (before.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", before);
#endif
}

} // namespace

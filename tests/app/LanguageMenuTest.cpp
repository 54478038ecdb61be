#include "app_fixture.h"

#include "setting/LanguageChoice.h"
#include "setting/ProgramSettings.h"

#include <QDir>
#include <QFile>

// The language menu and --lang: what the window shows changes, what it logs
// and records does not; the choice is remembered in KESTRA.ini.
namespace {

class LanguageMenuTest : public AppFixture {
protected:
    void TearDown() override { tk::setLanguage(tk::Language::Chinese); }

    QString settingDir() const { return exeDir.path() + "/Setting"; }

    // What a window with no choice of its own starts in: Chinese where the
    // locale names no language (a Linux test machine's C locale), English on
    // a Windows whose locale is English.
    static tk::Language systemsLanguage() { return startLanguage(std::nullopt, std::nullopt, QLocale::system()); }

    std::unique_ptr<CKESTRADlg> anotherWindow(std::optional<tk::Language> commandLine)
    {
        AppOptions options;
        options.exeDir = exeDir.path();
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyS0"});
        options.language = commandLine;
        auto window = std::make_unique<CKESTRADlg>(ui, std::move(options));
        window->onInitDialog();
        return window;
    }

    void writeFile(const QString &name)
    {
        QDir().mkpath(settingDir());
        QFile file(settingDir() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
    }
};

TEST_F(LanguageMenuTest, EnglishIsTickedShownAndRememberedWhileTheCoreStaysChinese)
{
    ASSERT_EQ(dlg->language(), systemsLanguage());
    // The test starts from Chinese, whatever the test machine speaks.
    if (dlg->language() != tk::Language::Chinese)
        dlg->userMenu(ID_LANGUAGE_CHINESE);
    ASSERT_EQ(dlg->language(), tk::Language::Chinese);
    EXPECT_TRUE(dlg->menuItem(ID_LANGUAGE_CHINESE).checked);
    logged.clear();

    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    EXPECT_EQ(dlg->language(), tk::Language::English);
    EXPECT_EQ(tk::language(), tk::Language::English);
    EXPECT_TRUE(dlg->menuItem(ID_LANGUAGE_ENGLISH).checked);
    EXPECT_FALSE(dlg->menuItem(ID_LANGUAGE_CHINESE).checked);
    EXPECT_EQ(ProgramSettings::load(settingDir()).language(), tk::Language::English);
    EXPECT_EQ(logged, QStringList{"点击【语言—English】"});
    EXPECT_TRUE(ui.boxes.empty());
    // The controls, the boxes and the log keep the system's Chinese.
    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), "连接");
    dlg->userMenu(ID_READ_ALL);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "请先连接光栅");

    // Chosen again: nothing to change, the tick stays.
    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    EXPECT_TRUE(dlg->menuItem(ID_LANGUAGE_ENGLISH).checked);

    dlg->userMenu(ID_LANGUAGE_CHINESE);
    EXPECT_EQ(tk::language(), tk::Language::Chinese);
    EXPECT_TRUE(dlg->menuItem(ID_LANGUAGE_CHINESE).checked);
    EXPECT_EQ(ProgramSettings::load(settingDir()).language(), tk::Language::Chinese);
}

TEST_F(LanguageMenuTest, TheCommandLinesChoiceIsRememberedForTheNextStart)
{
    auto withOption = anotherWindow(tk::Language::English);
    EXPECT_EQ(withOption->language(), tk::Language::English);
    EXPECT_TRUE(withOption->menuItem(ID_LANGUAGE_ENGLISH).checked);
    auto next = anotherWindow(std::nullopt);
    EXPECT_EQ(next->language(), tk::Language::English);
    anotherWindow(tk::Language::Chinese);
    EXPECT_EQ(anotherWindow(std::nullopt)->language(), tk::Language::Chinese);
}

TEST_F(LanguageMenuTest, AnUnreadableChoiceInTheFileLeavesTheSystemsLanguage)
{
    QDir().mkpath(settingDir());
    QFile ini(settingDir() + "/KESTRA.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[UI]\r\nLanguage=klingon\r\n");
    ini.close();
    EXPECT_EQ(ProgramSettings::load(settingDir()).language(), std::nullopt);
    EXPECT_EQ(anotherWindow(std::nullopt)->language(), systemsLanguage());
}

TEST_F(LanguageMenuTest, TheHelpFileIsTheGuideInTheWindowsLanguage)
{
    writeFile("帮助文件.pdf");
    EXPECT_TRUE(dlg->helpMenu().helpFilePath().endsWith("/帮助文件.pdf"));
    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    // Without an English guide, the Chinese one.
    EXPECT_TRUE(dlg->helpMenu().helpFilePath().endsWith("/帮助文件.pdf"));
    writeFile("Help-en.pdf");
    EXPECT_TRUE(dlg->helpMenu().helpFilePath().endsWith("/Help-en.pdf"));
    dlg->userMenu(ID_LANGUAGE_CHINESE);
    EXPECT_TRUE(dlg->helpMenu().helpFilePath().endsWith("/帮助文件.pdf"));
}

} // namespace

#include "KestraVersion.h"
#include "app_fixture.h"

#include "setting/Gbk.h"
#include "window/CAboutDlg.h"

#include <QDir>
#include <QFile>

namespace {

using HelpMenuTest = AppFixture;

// The help file opens without a question first; a missing one is said.
TEST_F(HelpMenuTest, HelpFileMissingSaysSoAndOpensNothing)
{
    dlg->userMenu(ID_HELP_FILE);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "文件不存在!");
    EXPECT_EQ(ui.boxes[0].caption, "KESTRA");
    EXPECT_TRUE(ui.opened.isEmpty());
}

TEST_F(HelpMenuTest, HelpFilePresentIsOpenedByTheShell)
{
    QDir().mkpath(exeDir.path() + "/Setting");
    QFile pdf(exeDir.path() + "/Setting/帮助文件.pdf");
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4\n");
    pdf.close();
    dlg->userMenu(ID_HELP_FILE);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(ui.opened, QStringList{exeDir.path() + "/Setting/帮助文件.pdf"});

    // No program on the machine opens a PDF: the user is told, not left
    // waiting for a viewer that never comes.
    ui.shellSucceeds = false;
    dlg->userMenu(ID_HELP_FILE);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "没有可以打开PDF文件的程序\r\n帮助文件：" +
                                    QDir::toNativeSeparators(exeDir.path() + "/Setting/帮助文件.pdf"));
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
}

TEST_F(HelpMenuTest, ContactShowsTheMakerAndTheDistributorsLines)
{
    dlg->userMenu(ID_CONTACT);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "联系我们");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Information);
    EXPECT_EQ(ui.boxes[0].text, "NORVALE\r\n\r\n 电话：\r\n \r\n E-mail:");

    // The file appears after the first command, so the second one shows that it is read each time
    // the command runs, not once at start.
    QDir().mkpath(exeDir.path() + "/Setting");
    QFile ini(exeDir.path() + "/Setting/Contact.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(toGbk("[联系我们]\r\n电话=0571-0000\r\n网址=www.example.cn\r\nE-mail=service@example.cn\r\n"));
    ini.close();
    dlg->userMenu(ID_CONTACT);
    EXPECT_EQ(ui.boxes[1].text, "NORVALE\r\n\r\n 电话：0571-0000\r\n www.example.cn\r\n E-mail:service@example.cn");
}

TEST_F(HelpMenuTest, UpdateHistoryText)
{
    dlg->userMenu(ID_UPDATE_HISTORY);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, "更新记录");
    EXPECT_EQ(ui.boxes[0].text,
              "V1.2  正式版\r\nV1.3  增加间距显示\r\nV1.4  串口工具适配，兼容多工具能力\r\nV1.5  增加奇偶校验选项");
}

TEST_F(HelpMenuTest, AboutFromTheSystemMenuRunsDialog100)
{
    dlg->userSysCommand(IDM_ABOUTBOX | 0x0003); // the low four bits do not count
    EXPECT_EQ(ui.modalsShown, std::vector<int>{100});
    dlg->userSysCommand(0xF060); // any other system command: nothing of ours
    EXPECT_EQ(ui.modalsShown.size(), 1u);
}

// The about box names the program's version and the log folder in use,
// which is not Setting/Log when the program's folder cannot be written.
TEST_F(HelpMenuTest, AboutShowsTheLogFolder)
{
    AppOptions options;
    options.exeDir = exeDir.path() + "/a-program-folder-with-a-long-name";
    options.backend = std::make_unique<NullBackend>();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyS0"});
    tk::ScriptedUi aboutUi;
    CKESTRADlg window(aboutUi, std::move(options));
    window.onInitDialog();

    QString shown;
    QStringList texts;
    aboutUi.duringModal = [&](tk::Dialog &about) {
        shown = about.ctl(CAboutDlg::IDC_LOG_FOLDER).text();
        for (const auto &[id, control] : about.controls())
            texts << control.text();
    };
    window.userSysCommand(IDM_ABOUTBOX);
    const QString folder = QDir::toNativeSeparators(window.log().folder());
    EXPECT_EQ(shown, QStringLiteral("日志：") + folder);
    EXPECT_TRUE(texts.contains(QStringLiteral("KESTRA，%1 版").arg(KESTRA_VERSION))) << texts.join('|').toStdString();
    EXPECT_TRUE(shown.endsWith(QDir::toNativeSeparators(QStringLiteral("Setting/Log"))));
}

} // namespace

// 文件 → 打开参数文件（离线） on the window: the system page shows the file,
// the title names it, only the pages the file fills can be shown, 保存参数
// saves the edits into it, and connecting leaves it.

#include "support/KestraFixture.h"

#include "pages/config/_2SystemConfig.h"
#include "paramfile/ParameterIni.h"

namespace {

using System = pages::_2SystemConfig;

class OfflineWindowTest : public KestraFixture {
protected:
    QString path() const { return tempDir.filePath(QStringLiteral("desk.ini")); }

    void openSavedFile()
    {
        ASSERT_TRUE(connect());
        ui.fileAnswers = {};
        dlg->parameterFile().setPath(path());
        dlg->userMenu(ID_SAVE_PARAMETERS);
        dlg->userClick(IDC_CONNECT); // disconnects
        ASSERT_EQ(st().connected, 0);
        ui.clear();
        dlg->setTitleObserver([this] { titles << dlg->offlineText(); });
        ui.fileAnswers = {path()};
        dlg->userMenu(ID_OPEN_OFFLINE);
        ASSERT_EQ(st().offline, 1) << ui.texts().join(' ').toStdString();
    }
    void TearDown() override
    {
        if (dlg)
            dlg->setTitleObserver(nullptr);
    }

    QStringList titles;
};

} // namespace

TEST_F(OfflineWindowTest, TheSystemPageShowsTheFileAndSavesItsEditsIntoIt)
{
    openSavedFile();
    EXPECT_EQ(dlg->currentPage(), 1);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], QStringLiteral("离线：") + QDir::toNativeSeparators(path()));

    dlg->userTab(IDC_TABS, 4); // the comm page: not in the file
    EXPECT_EQ(dlg->currentPage(), 1);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("离线"));
    dlg->userTab(IDC_TABS, 2);
    EXPECT_EQ(dlg->currentPage(), 2);
    dlg->userTab(IDC_TABS, 1);

    dlg->page(1).userSelect(System::IDC_SCAN_METHOD, 2);
    ui.clear();
    ui.answers = {tk::IDCANCEL};
    dlg->userTab(IDC_TABS, 2); // the edit is not in the file yet
    EXPECT_EQ(dlg->currentPage(), 1);
    EXPECT_EQ(ui.texts(),
              QStringList{QStringLiteral("修改的参数还没有保存到参数文件\r\n你想放弃修改直接切换页面吗？")});
    dlg->userMenu(ID_SAVE_PARAMETERS);
    EXPECT_EQ(ParameterIni(path()).registerValue(0) & 0xFF, 2);
    EXPECT_NE(curtain().reg(0x3000) & 0xFF, 2);

    ASSERT_TRUE(connect());
    EXPECT_EQ(st().offline, 0);
    EXPECT_EQ(titles.value(1), QString());
}

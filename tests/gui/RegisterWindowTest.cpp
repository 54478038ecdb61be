// 视图 → 寄存器 on the window with the simulated curtain: nothing shown of a
// block before it is read, the values and their meanings once read, a
// changed value marked, a file shown offline named as the file's, and the
// export the same bytes as kestra-cli's.

#include "support/KestraFixture.h"

#include "app/monitor/RegisterWindow.h"
#include "model/RegisterMap.h"
#include "model/RegisterMapExport.h"
#include "paramfile/ParameterIni.h"
#include "support/OffscreenApplication.h"
#include "toolkit/Translation.h"

#include <QFile>

namespace {

int rowOf(int address)
{
    const std::vector<regmap::Register> &all = regmap::all();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].address == address)
            return int(i);
    return -1;
}

class RegisterWindowTest : public KestraFixture {
protected:
    void SetUp() override
    {
        offscreenApplication();
        KestraFixture::SetUp();
        window = std::make_unique<RegisterWindow>(*dlg);
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<RegisterWindow> window;
};

} // namespace

TEST_F(RegisterWindowTest, ShowsWhatWasReadAndMarksWhatChanged)
{
    window->refresh();
    EXPECT_EQ(window->rowTexts(rowOf(0x4002)).mid(3, 3), (QStringList{"—", "—", ""}));

    ASSERT_TRUE(connect());
    window->refresh();
    EXPECT_EQ(window->rowTexts(rowOf(0x4002)),
              (QStringList{"0x4002", "4000", "接收器通道数", "0x01E0", "480", "接收器通道数: 480"}));
    EXPECT_FALSE(window->marked(rowOf(0x3000)));

    curtain().setRegister(0x3000, 0x0002); // 单边扫
    dlg->userMenu(ID_READ_ALL);
    ASSERT_TRUE(tickUntil([this] { return !st().busyReadAll; }));
    window->refresh();
    EXPECT_EQ(window->rowTexts(rowOf(0x3000)).value(5), QStringLiteral("扫描方法: 单边扫; 远程设置线（白色）: 禁止"));
    EXPECT_TRUE(window->marked(rowOf(0x3000)));
    EXPECT_FALSE(window->marked(rowOf(0x3001)));
}

// Offline the file's values fill block 3000, said as the file's; the blocks
// of a curtain show nothing, none having been read.
TEST_F(RegisterWindowTest, AFileShownOfflineIsNamedAsTheFiles)
{
    const QString path = tempDir.filePath(QStringLiteral("desk.ini"));
    ParameterIni file(path);
    for (int slot = 0; slot < 56; ++slot)
        file.setRegister(slot, 0);
    file.setRegister(0, 0x0001);
    file.setRegister(9, 100);
    file.setRegister(13, 100);
    file.setBeamCount(480);
    ASSERT_TRUE(file.save().ok());
    ui.fileAnswers = {path};
    dlg->userMenu(ID_OPEN_OFFLINE);
    ASSERT_EQ(st().offline, 1) << ui.texts().join(' ').toStdString();
    window->refresh();
    EXPECT_EQ(window->rowTexts(rowOf(0x3000)).value(4), QStringLiteral("1"));
    EXPECT_EQ(window->rowTexts(rowOf(0x4002)).value(4), QStringLiteral("—"));
}

TEST_F(RegisterWindowTest, ExportsTheRegisterMapAsKestraCliPrintsIt)
{
    const QString json = tempDir.filePath(QStringLiteral("map.json"));
    const QString csv = tempDir.filePath(QStringLiteral("map.csv"));
    ASSERT_TRUE(window->exportMap(json));
    ASSERT_TRUE(window->exportMap(csv));
    auto english = [](const QString &t) { return tk::english(t).isNull() ? t : tk::english(t); };
    const regmap::Languages languages{english, [](const QString &t) { return tk::tr(t); }};
    QFile j(json), c(csv);
    ASSERT_TRUE(j.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
    EXPECT_EQ(j.readAll(), regmap::json(languages));
    EXPECT_EQ(c.readAll(), regmap::csvText(languages).toUtf8());
}

#include "ParameterFileFixture.h"

#include "paramfile/ParameterIni.h"
#include "support/FaultyFiles.h"

#include <QDir>

namespace {

using ParameterSaveFailureTest = ParameterFileFixture;

// 保存参数 over a backup made earlier: a full disk must not cost the backup,
// and the user hears of it after the usual reminder.
TEST_F(ParameterSaveFailureTest, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    ASSERT_TRUE(connect());
    fillImages(7);
    save();
    const QByteArray backup = iniBytes();
    ASSERT_EQ(ParameterIni(iniPath()).registerValue(0), 7);
    fillImages(9);
    ui.clear();

    for (qint64 room : {0, 300}) { // nothing fits; the file is cut halfway
        SCOPED_TRACE(room);
        FaultyFiles disk(FaultyFiles::DiskFull, room);
        save();
        EXPECT_EQ(iniBytes(), backup);
        ASSERT_GE(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[0].text, QStringLiteral("请注意保存的是当前光栅的运行参数"));
        const tk::ScriptedUi::Box &failure = ui.boxes[1];
        EXPECT_EQ(failure.caption, QStringLiteral("保存失败"));
        EXPECT_EQ(failure.icon, tk::Icon::Error);
        EXPECT_TRUE(failure.text.contains(QDir::toNativeSeparators(iniPath())));
        EXPECT_TRUE(failure.text.contains(QStringLiteral("磁盘已满")));
        EXPECT_TRUE(logLines.last().startsWith(QStringLiteral("文件保存失败")));
        ui.clear();
    }

    save(); // space again
    EXPECT_EQ(ParameterIni(iniPath()).registerValue(0), 9);
    EXPECT_EQ(ui.texts(), QStringList{"请注意保存的是当前光栅的运行参数"});
}

} // namespace

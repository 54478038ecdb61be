/*
 * Runs the menu's save and import commands, mostly with the simulated curtain connected, and
 * checks the file's bytes, the boxes, the log and the two images of Block3000. A save writes the
 * device image and the beam count. An import checks the file before it changes either image, and
 * the answer to LoadParameter decides whether a download follows. The tests run no engine ticks of
 * their own after an import, so a download is seen as requested, not as finished.
 */
#include "ParameterFileFixture.h"

#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"

#include <QDir>

namespace {

// Tab indexes count from 0, so index 6 is the page reached through page7().
constexpr int kSystemPage = 1;
constexpr int kDiagnosticsPage = 6;

using ParameterSaveTest = ParameterFileFixture;
using ParameterImportTest = ParameterFileFixture;

// --- save ----------------------------------------------------------------------

TEST_F(ParameterSaveTest, WritesTheDeviceImageAndTheBeamCountByteForByte)
{
    ASSERT_TRUE(connect());
    // The values include 65535 in slot 26 and 32768 in slot 40, which would come out negative if a
    // save treated registers as signed sixteen-bit numbers.
    const ParameterFileFixture::Registers saved = {
        1,   259, 2,     513, 0,   0,  71,  0,     0, 4095, 69, 0, 0, 4095, 25, 2, 86, 394,  96,
        384, 9,   2,     86,  394, 96, 384, 65535, 1, 0,    0,  0, 0, 0,    0,  0, 0,  0,    0,
        0,   0,   32768, 0,   0,   0,  0,   0,     0, 0,    0,  0, 0, 0,    0,  0, 0,  4660,
    };
    st().Block3000.DeviceImage = saved;
    st().Block3000.EditImage.fill(7); // a page's unsaved edits are not saved
    // The beam count is register 0x4002, the 16386 under [Light Number].
    st().Block4000.dev(0x4002) = 480;
    save();

    // Keys are decimal, with a space before the equals sign and another after the value. Bytes are
    // compared, so a change in spacing or line ends fails the test.
    const QByteArray expected = "[Holding Registers]\r\n"
                                "12288 =1 \r\n"
                                "12289 =259 \r\n"
                                "12290 =2 \r\n"
                                "12291 =513 \r\n"
                                "12292 =0 \r\n"
                                "12293 =0 \r\n"
                                "12294 =71 \r\n"
                                "12295 =0 \r\n"
                                "12296 =0 \r\n"
                                "12297 =4095 \r\n"
                                "12298 =69 \r\n"
                                "12299 =0 \r\n"
                                "12300 =0 \r\n"
                                "12301 =4095 \r\n"
                                "12302 =25 \r\n"
                                "12303 =2 \r\n"
                                "12304 =86 \r\n"
                                "12305 =394 \r\n"
                                "12306 =96 \r\n"
                                "12307 =384 \r\n"
                                "12308 =9 \r\n"
                                "12309 =2 \r\n"
                                "12310 =86 \r\n"
                                "12311 =394 \r\n"
                                "12312 =96 \r\n"
                                "12313 =384 \r\n"
                                "12314 =65535 \r\n"
                                "12315 =1 \r\n"
                                "12316 =0 \r\n"
                                "12317 =0 \r\n"
                                "12318 =0 \r\n"
                                "12319 =0 \r\n"
                                "12320 =0 \r\n"
                                "12321 =0 \r\n"
                                "12322 =0 \r\n"
                                "12323 =0 \r\n"
                                "12324 =0 \r\n"
                                "12325 =0 \r\n"
                                "12326 =0 \r\n"
                                "12327 =0 \r\n"
                                "12328 =32768 \r\n"
                                "12329 =0 \r\n"
                                "12330 =0 \r\n"
                                "12331 =0 \r\n"
                                "12332 =0 \r\n"
                                "12333 =0 \r\n"
                                "12334 =0 \r\n"
                                "12335 =0 \r\n"
                                "12336 =0 \r\n"
                                "12337 =0 \r\n"
                                "12338 =0 \r\n"
                                "12339 =0 \r\n"
                                "12340 =0 \r\n"
                                "12341 =0 \r\n"
                                "12342 =0 \r\n"
                                "12343 =4660 \r\n"
                                "[Light Number]\r\n"
                                "16386 =480 \r\n";
    EXPECT_EQ(iniBytes(), expected);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "请注意保存的是当前光栅的运行参数");
    EXPECT_EQ(ui.boxes[0].caption, "保存所有参数");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
    EXPECT_TRUE(logged("点击【文件—保存参数】"));
}

// Saving again replaces the entries where they stand: one entry per key,
// with the new value, and every other line as it was.
TEST_F(ParameterSaveTest, KeepsTheRestOfAnExistingFile)
{
    // The old entry is spaced differently from what a save writes and must still be found as key
    // 12290, the register 0x3002 set below. There is no beam count section yet, so the save has to
    // add one.
    const QByteArray before = "; curtain 7, line 2\r\n"
                              "[Holding Registers]\r\n"
                              "12290 = 7\r\n"
                              "Note=keep me\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "x=1\r\n";
    writeIni(before);
    ASSERT_TRUE(connect());
    st().Block3000.dev(0x3002) = 513;
    save();
    // The second save meets the entries the first one added; it must replace them, not append them
    // again.
    save();

    const QByteArray after = iniBytes();
    EXPECT_TRUE(after.startsWith("; curtain 7, line 2\r\n[Holding Registers]\r\n")) << after.left(80).toStdString();
    EXPECT_TRUE(after.contains("Note=keep me\r\n"));
    EXPECT_TRUE(after.contains("\r\n[Other]\r\nx=1\r\n"));
    EXPECT_EQ(after.count("12290"), 1);
    EXPECT_EQ(after.count("12343"), 1);
    EXPECT_EQ(after.count("16386"), 1);
    EXPECT_EQ(ParameterIni(iniPath()).registerValue(2), 513);
}

TEST_F(ParameterSaveTest, WithoutASettingFolderNothingIsWritten)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows does not remove the folder while the day's log in it is open";
#endif
    ASSERT_TRUE(connect());
    ASSERT_TRUE(QDir(tempDir.filePath(QStringLiteral("Setting"))).removeRecursively());
    save();
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_EQ(ui.texts(), QStringList{"请注意保存的是当前光栅的运行参数"});
}

// There is no connect() here, so both commands stop at the same box. The checks for the file and
// the dialog show that they stopped before reaching either.
TEST_F(ParameterSaveTest, BothCommandsRefuseWhileDisconnected)
{
    import();
    save();
    ASSERT_EQ(ui.boxes.size(), 2u);
    for (const tk::ScriptedUi::Box &box : ui.boxes) {
        EXPECT_EQ(box.text, "请先连接光栅");
        EXPECT_EQ(box.caption, "");
        EXPECT_EQ(box.icon, tk::Icon::Warning);
    }
    // Each refusal is logged once, as its box opens.
    EXPECT_EQ(logLines.count("请先连接光栅"), 2);
    EXPECT_TRUE(logged("点击【文件—导入参数】"));
    EXPECT_FALSE(QFile::exists(iniPath()));
    EXPECT_TRUE(ui.modalsShown.empty());
}

// --- import ---------------------------------------------------------------------

TEST_F(ParameterImportTest, SaveThenImportRestoresBothImagesAndTheCurrentPage)
{
    ASSERT_TRUE(connect());
    showPage(kDiagnosticsPage);
    st().Block3000.dev(0x3001) = 0x0105; // power level 5
    // The last slot holds the largest value. It has to come back as 65535 and not as -1, since the
    // images hold 32-bit numbers.
    st().Block3000.dev(0x3037) = 0xFFFF;
    const Registers saved = deviceImage();
    save();

    // Writing into the arrays tells the page nothing, so it is refreshed by hand. The low byte of
    // 0x5555 is 0x55, shown as level 85.
    fillImages(0x5555);
    dlg->page7().RefreshPage();
    ASSERT_EQ(dlg->page7().ctl(1560).text(), "85级");
    ui.clear();
    import();

    EXPECT_EQ(deviceImage(), saved);
    EXPECT_EQ(editImage(), saved);
    // The test does not refresh the page after the import, so level 5, the low byte of 0x0105,
    // shows that the import did.
    EXPECT_EQ(dlg->page7().ctl(1560).text(), "5级");
    EXPECT_TRUE(dlg->page7().visible());
    // No answer was scripted for the dialog; this run ends as an import alone, with its box and no
    // download requested.
    EXPECT_EQ(ui.modalsShown, std::vector<int>{LoadParameter::IDD});
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "导入成功\r\n已更新GUI");
    EXPECT_EQ(ui.boxes[0].caption, "导入所有参数");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Information);
    EXPECT_EQ(st().reqWriteAll + st().busyWriteAll, 0);
}

TEST_F(ParameterImportTest, ReplacesPendingEditsWithoutAQuestion)
{
    ASSERT_TRUE(connect());
    showPage(kSystemPage);
    const Registers saved = deviceImage();
    save();
    // Flipping two bits makes the edit differ from the device image whatever the curtain reported;
    // a fixed number could happen to equal it.
    st().Block3000.edit(0x3000) ^= 0x0003; // an edit the system page has not written
    ASSERT_TRUE(dlg->pageSwitcher().hasUnsavedEdits(kSystemPage));
    ui.clear();
    import();

    EXPECT_EQ(ui.texts(), QStringList{"导入成功\r\n已更新GUI"});
    EXPECT_EQ(editImage(), saved);
    EXPECT_FALSE(dlg->pageSwitcher().hasUnsavedEdits(kSystemPage));
}

// The file must come from a curtain with as many beams as this one. A file
// without a readable beam count is refused too, for what is wrong with it:
// a missing file is unreadable, a missing or garbled entry is named.
TEST_F(ParameterImportTest, AnotherBeamCountIsRefusedAndChangesNothing)
{
    // Set before connecting, because the program takes the count over while it connects; the
    // assertion on ChannelCount checks that it did.
    curtain().setBeamCount(240);
    ASSERT_TRUE(connect());
    ASSERT_EQ(st().ChannelCount, 240);
    const Registers device = deviceImage();
    const Registers edits = editImage();

    const QString mismatch = QStringLiteral("保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用");
    struct FileCase {
        const char *name;
        QByteArray bytes;
        QString boxStart;
        QString caption;
    };
    // The first file lacks 55 of the 56 registers and is still answered with the mismatch, so the
    // beam count is compared before missing registers are reported. Where the count is missing or
    // has no digits, there is nothing to compare and the file itself is called wrong.
    const FileCase files[] = {
        {"480 beams", "[Holding Registers]\r\n12288 =9 \r\n[Light Number]\r\n16386 =480 \r\n", mismatch, "参数不匹配"},
        {"no beam count", "[Holding Registers]\r\n12288 =9 \r\n", "参数文件有误，没有导入任何参数：", "导入所有参数"},
        {"beam count without digits", "[Holding Registers]\r\n12288 =9 \r\n[Light Number]\r\n16386 =abc\r\n",
         "参数文件有误，没有导入任何参数：", "导入所有参数"},
        {"no file", QByteArray(), "无法读取参数文件：", "导入所有参数"},
    };
    for (const FileCase &c : files) {
        SCOPED_TRACE(c.name);
        ui.clear();
        // Empty bytes stand for no file at all, so the file left by the previous case has to go.
        if (c.bytes.isEmpty())
            QFile::remove(iniPath());
        else
            writeIni(c.bytes);
        import();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_TRUE(ui.boxes[0].text.startsWith(c.boxStart)) << ui.boxes[0].text.toStdString();
        EXPECT_EQ(ui.boxes[0].caption, c.caption);
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
        EXPECT_EQ(deviceImage(), device);
        EXPECT_EQ(editImage(), edits);
    }
    EXPECT_TRUE(ui.modalsShown.empty());
}

// --- the choice after an import -----------------------------------------------------

// The second button, Esc and the close box (both reach the dialog as a
// cancel) end it with 2, which downloads.
TEST_F(ParameterImportTest, LoadParameterAnswersOneOnlyForItsFirstButton)
{
    LoadParameter dialog(ui);
    dialog.userClick(1);
    EXPECT_EQ(dialog.endResult(), LoadParameter::kOnlyImport);
    // Cleared between the steps, so that an answer left from one click cannot satisfy the next
    // check.
    dialog.resetEndResult();
    dialog.userClick(2);
    EXPECT_EQ(dialog.endResult(), LoadParameter::kImportAndDownload);
    dialog.resetEndResult();
    dialog.userCancel();
    EXPECT_EQ(dialog.endResult(), LoadParameter::kImportAndDownload);
}

TEST_F(ParameterImportTest, AnyAnswerButTheFirstButtonStartsTheDownload)
{
    ASSERT_TRUE(connect());
    save();
    // Only the first button's answer means import alone, so even 0, which neither button gives,
    // starts a download.
    for (int answer : {LoadParameter::kImportAndDownload, int(tk::IDCANCEL), 0}) {
        SCOPED_TRACE(answer);
        // The previous round has left a download requested and busy; clearing both flags makes
        // each round start afresh.
        st().reqWriteAll = st().busyWriteAll = 0;
        st().stageWriteAll = WriteStage::AwaitReadBack; // left over from a download that timed out
        ui.clear();
        ui.modalResults = {answer};
        import();
        // No success box here: how a download went is known only once it has ended.
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(st().reqWriteAll, 1);
        EXPECT_EQ(st().busyWriteAll, 1);
        // A new download left at AwaitReadBack would wait for the read-back of values it had not
        // sent, so the import must put the stage back to Send.
        EXPECT_EQ(st().stageWriteAll, WriteStage::Send);
    }
}

} // namespace

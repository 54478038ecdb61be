// A parameter file opened without a curtain: the pages show and edit its
// values, nothing goes to a curtain meanwhile, a save writes it back as the
// program writes the file, and a curtain connected later takes it through
// the import's download.

#include "pages/config/_2SystemConfig.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"
#include "report/ParameterComparison.h"
#include "support/SessionFixture.h"

#include <QFile>

#include <array>

namespace {

using System = pages::_2SystemConfig;

class OfflineSessionTest : public SessionFixture {
protected:
    QString path() const { return tempDir.filePath(QStringLiteral("desk.ini")); }

    // The simulated curtain's parameters, saved as the menu saves them, and
    // the line let go.
    void saveFromCurtain()
    {
        ASSERT_TRUE(connect());
        session->parameterFile().setPath(path());
        ASSERT_EQ(session->parameterFile().onSave(), ParameterFile::Save::Saved);
        session->disconnect();
        ui.clear();
    }

    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void choose(int page, int list, int item)
    {
        Page &p = pages().page(page);
        p.ctl(list).setCurSel(item);
        p.onSelChange(list);
    }
};

} // namespace

TEST_F(OfflineSessionTest, AFileChangedOfflineDownloadsLaterAndTheCurtainThenEqualsIt)
{
    saveFromCurtain();
    ASSERT_TRUE(session->openOffline(path()));
    EXPECT_EQ(st().offline, 1);
    EXPECT_TRUE(session->offlineText().endsWith(QStringLiteral("desk.ini")));
    showPage(1);
    EXPECT_EQ(pages().page(1).ctl(System::IDC_SCAN_METHOD).curSel(), curtain().reg(0x3000) & 0xFF);

    choose(1, System::IDC_SCAN_METHOD, 2);  // 单边扫
    choose(1, System::IDC_MEASUREMENT1, 3); // TBB, which single-sided scanning measures
    line->clearWrittenFrames();
    pages().page(1).onClicked(System::IDC_WRITE);
    EXPECT_TRUE(frames().isEmpty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes.front().caption, QStringLiteral("离线"));

    ASSERT_TRUE(session->saveOffline());
    EXPECT_EQ(ParameterIni(path()).registerValue(0) & 0xFF, 2);
    EXPECT_EQ(ParameterIni(path()).registerValue(3) & 0xFF, 3);
    EXPECT_NE(curtain().reg(0x3000) & 0xFF, 2) << "nothing went to the curtain";

    // Connecting leaves the file; the import downloads it.
    ASSERT_TRUE(connect());
    EXPECT_EQ(st().offline, 0);
    EXPECT_TRUE(session->offlinePath().isEmpty());
    ui.modalResults = {LoadParameter::kImportAndDownload};
    session->parameterFile().setPath(path());
    ASSERT_EQ(session->parameterFile().onImport(), ParameterFile::Import::Downloading);
    ASSERT_TRUE(tickUntil([this] { return !st().busyWriteAll; }, 3000));
    EXPECT_EQ(frontEnd.writeOutcome(engine::Op::WriteAll), engine::WriteOutcome::Verified);
    EXPECT_TRUE(ParameterComparison::compare(st(), ParameterIni(path())).equal());
    EXPECT_EQ(curtain().reg(0x3000) & 0xFF, 2);
}

// What a page refuses before a write is refused before a save, with the
// page's own box, and the file keeps every byte.
TEST_F(OfflineSessionTest, ValuesAPageWouldNotWriteAreNotSaved)
{
    saveFromCurtain();
    const QByteArray before = bytes();
    ASSERT_TRUE(session->openOffline(path()));

    st().Block3000.edit(0x3008) = st().Block3000.edit(0x3009); // analog 1: span low not below high
    EXPECT_FALSE(session->saveOffline());
    EXPECT_EQ(ui.texts().value(0), QStringLiteral("模拟量输出1跨度设置错误\r\n请重新设置"));
    st().Block3000.EditImage = st().Block3000.DeviceImage;

    st().Block3000.edit(0x3008) = 5000; // above the span's 4095
    EXPECT_FALSE(session->saveOffline());
    EXPECT_EQ(bytes(), before);
}

// A save of unchanged values leaves the file as it was, its other lines
// and its own way of writing a number included.
TEST_F(OfflineSessionTest, AnUnchangedSaveKeepsEveryByte)
{
    // Values every page takes: spans low below high, the switching levels in
    // their order.
    std::array<int, 56> values{};
    values[1] = 0x0101;
    values[3] = 0x0201;
    values[9] = values[13] = 100;
    for (int first : {16, 22}) {
        values[first] = 1;     // low hysteresis
        values[first + 2] = 2; // low threshold
        values[first + 3] = 5; // high threshold
        values[first + 1] = 9; // high hysteresis
    }
    QByteArray text = "; prepared at the desk\r\n[Holding Registers]\r\n";
    for (int slot = 0; slot < 56; ++slot) {
        const int value = values[std::size_t(slot)];
        text += QByteArray::number(0x3000 + slot) + (slot == 5 ? "=" : " =") + QByteArray::number(value) + " \r\n";
    }
    text += "[Light Number]\r\n16386 =480 \r\n[Other]\r\nkept=yes\r\n";
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    ASSERT_TRUE(session->openOffline(path()));
    ASSERT_TRUE(session->saveOffline()) << ui.texts().join(' ').toStdString();
    EXPECT_EQ(bytes(), text);
}

TEST_F(OfflineSessionTest, AFileThatCannotBeTakenIsSaidAndNothingIsShown)
{
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Holding Registers]\r\n12288 =abc\r\n");
    file.close();
    EXPECT_FALSE(session->openOffline(path()));
    EXPECT_EQ(st().offline, 0);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes.front().text.startsWith(QStringLiteral("无法打开参数文件：")));

    // Nor while a curtain is connected.
    saveFromCurtain();
    ASSERT_TRUE(connect());
    ui.clear();
    EXPECT_FALSE(session->openOffline(path()));
    EXPECT_EQ(st().offline, 0);
    EXPECT_EQ(ui.boxes.size(), 1u);
}

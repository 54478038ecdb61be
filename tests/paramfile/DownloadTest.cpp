#include "ParameterFileFixture.h"

#include "engine/TransactionEngine.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"

namespace {

// An import that chooses the download, against a curtain that accepts it,
// alters a mask bit as it stores it, or says nothing at all.
enum class CurtainBehaviour { Accepts, AltersAMaskBit, Silent };

struct DownloadCase {
    const char *name;
    CurtainBehaviour curtain;
    QStringList boxes;
    tk::Icon firstIcon;
};

class DownloadTest : public ParameterFileFixture, public testing::WithParamInterface<DownloadCase> {
protected:
    // Frames written when the first box opened.
    int framesAtFirstBox = -1;

    // Needs a connected curtain and a saved file: the import is refused without them and no
    // download would start.
    void importAndDownload()
    {
        ui.clear();
        ui.modalResults = {LoadParameter::kImportAndDownload};
        // The negative start value marks the count as unset, so the second box of the silent case
        // cannot overwrite it.
        ui.duringBox = [this](const tk::ScriptedUi::Box &) {
            if (framesAtFirstBox < 0)
                framesAtFirstBox = int(frames().size());
        };
        import();
        ASSERT_EQ(st().busyWriteAll, 1);
        ASSERT_TRUE(tickUntil([this] { return !st().busyWriteAll; }, 3000));
    }
};

TEST_P(DownloadTest, WritesAllRegistersInOneFrameAndChecksTheReadBack)
{
    const DownloadCase &c = GetParam();
    ASSERT_TRUE(connect());
    save();
    const Registers saved = deviceImage();
    // Drops the frames sent so far, so that frame 0 below is the download.
    line->clearWrittenFrames();
    if (c.curtain == CurtainBehaviour::AltersAMaskBit)
        curtain().faults().alterRegister = 0x3020;
    if (c.curtain == CurtainBehaviour::Silent)
        curtain().faults().silent = true;
    importAndDownload();

    EXPECT_EQ(ui.texts(), c.boxes);
    EXPECT_EQ(ui.boxes.front().caption, "写入所有参数");
    EXPECT_EQ(ui.boxes.front().icon, c.firstIcon);

    // 56 registers in one request: address, 0x10, 0x3000, 56, 112 bytes, CRC.
    const QByteArray write = frames().value(0);
    // 7 header bytes, 112 data bytes and 2 CRC bytes make 121.
    ASSERT_EQ(write.size(), 121);
    EXPECT_EQ(write.left(7), QByteArray::fromHex("411030000038") + char(0x70));
    for (int slot = 0; slot < 56; ++slot)
        EXPECT_EQ((quint8(write[7 + 2 * slot]) << 8) | quint8(write[8 + 2 * slot]), saved[slot]) << slot;
    if (c.curtain == CurtainBehaviour::Silent)
        return;

    // The whole block is read back before any result shows.
    ASSERT_GE(framesAtFirstBox, 2);
    EXPECT_EQ(frames()[framesAtFirstBox - 1].left(6), QByteArray::fromHex("410330000038"));
    // The read-back fills both images, so they agree even on the altered register.
    EXPECT_EQ(deviceImage(), editImage());
    if (c.curtain == CurtainBehaviour::AltersAMaskBit) {
        EXPECT_EQ(deviceImage()[0x20], saved[0x20] ^ 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Curtains, DownloadTest,
    testing::Values(DownloadCase{"Accepts", CurtainBehaviour::Accepts, {"写入参数成功"}, tk::Icon::Information},
                    DownloadCase{"AltersAMaskBit",
                                 CurtainBehaviour::AltersAMaskBit,
                                 {"写入参数失败\r\n请重新导入参数并写入"},
                                 tk::Icon::Error},
                    DownloadCase{"Silent",
                                 CurtainBehaviour::Silent,
                                 {"写入失败\r\n请重新导入参数并写入", "通讯超时\r\n请检查通讯参数设置"},
                                 tk::Icon::Error}),
    [](const testing::TestParamInfo<DownloadCase> &info) { return std::string(info.param.name); });

// The acknowledgement damaged, and then every second reply: the read-back
// is asked again as any read is, and the download ends verified, not by the
// time-out.
using NoisyLineDownloadTest = ParameterFileFixture;

TEST_F(NoisyLineDownloadTest, ADownloadOverANoisyLineIsVerifiedByItsReadBack)
{
    ASSERT_TRUE(connect());
    save();
    curtain().resetFaultCounters();
    curtain().faults().corruptCrc.everyNth = 1;
    ui.clear();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    import();
    ASSERT_TRUE(tickUntil([this] { return st().stageWriteAll == WriteStage::AwaitAcknowledgement; }, 40));
    tick(12); // the write has reached the curtain
    curtain().faults().corruptCrc.everyNth = 2;
    ASSERT_TRUE(tickUntil([this] { return !st().busyWriteAll; }, 3000));

    EXPECT_EQ(ui.texts(), QStringList{"写入参数成功"});
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x10-接收数据验证错误")));
    EXPECT_TRUE(logged(QStringLiteral("返回命令0x03-接收数据验证错误")));
}

// A file value beyond 16 bits is no register value: the file is refused
// and nothing goes out.
using WireValueTest = ParameterFileFixture;

TEST_F(WireValueTest, AValueAboveSixteenBitsRefusesTheFileAndNothingGoesOut)
{
    ASSERT_TRUE(connect());
    QByteArray file = "[Holding Registers]\r\n";
    for (int slot = 0; slot < 56; ++slot)
        file += QByteArray::number(0x3000 + slot) + " =" + (slot == 0 ? "65537" : slot == 55 ? "70000" : "0") + " \r\n";
    writeIni(file + "[Light Number]\r\n16386 =480 \r\n");
    const Registers device = deviceImage();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    line->clearWrittenFrames();
    import();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_TRUE(ui.boxes[0].text.contains(QStringLiteral("12288 (0x3000)：超出范围 0–65535（值 65537）")));
    EXPECT_TRUE(ui.boxes[0].text.contains(QStringLiteral("12343 (0x3037)：超出范围 0–65535（值 70000）")));
    EXPECT_EQ(deviceImage(), device);
    EXPECT_EQ(st().busyWriteAll, 0);
    tick(100);
    for (const QByteArray &frame : frames())
        EXPECT_NE(quint8(frame.size() > 1 ? frame[1] : 0), 0x10);
}

} // namespace

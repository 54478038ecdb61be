/*
 * Takes an import through to the full register download and checks both the bytes on the wire and
 * what the user is told. Each parameterised case connects, saves, sets the curtain's fault and
 * only then imports, because connecting and saving need a curtain that answers. The helper ticks
 * until the write is over, so the checks see a finished download. A last test follows oversized
 * file values through the images into the frame.
 */
#include "ParameterFileFixture.h"

#include "paramfile/LoadParameter.h"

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
                    DownloadCase{"AltersAMaskBit", CurtainBehaviour::AltersAMaskBit, {"写入参数失败\r\n请重新导入参数并写入"},
                                 tk::Icon::Error},
                    DownloadCase{"Silent",
                                 CurtainBehaviour::Silent,
                                 {"写入失败\r\n请重新导入参数并写入", "通讯超时\r\n请检查通讯参数设置"},
                                 tk::Icon::Error}),
    [](const testing::TestParamInfo<DownloadCase> &info) { return std::string(info.param.name); });

// A file value beyond 16 bits is held, and sent, as its low 16 bits.
using WireValueTest = ParameterFileFixture;

TEST_F(WireValueTest, AValueAboveSixteenBitsGoesOutAsItsLowSixteenBits)
{
    ASSERT_TRUE(connect());
    writeIni("[Holding Registers]\r\n12288 =65537 \r\n12343 =70000\r\n[Light Number]\r\n16386 =480 \r\n");
    ui.modalResults = {LoadParameter::kImportAndDownload};
    import();
    EXPECT_EQ(deviceImage()[0], 1);
    EXPECT_EQ(deviceImage()[55], 4464);
    // Clearing after the import loses nothing, since the write goes out on a later tick.
    line->clearWrittenFrames();
    ASSERT_TRUE(tickUntil([this] { return !frames().isEmpty(); }));
    const QByteArray write = frames()[0];
    ASSERT_EQ(write.size(), 121);
    EXPECT_EQ(write.mid(7, 2), QByteArray::fromHex("0001"));
    // Slot 55 starts at byte 7 + 2 * 55 = 117, and 70000 - 65536 = 4464 = 0x1170.
    EXPECT_EQ(write.mid(117, 2), QByteArray::fromHex("1170"));
}

} // namespace

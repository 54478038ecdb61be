#include "ConfigPageFixture.h"

using pages::_2SystemConfig;

namespace {

using Id = _2SystemConfig::Id;

class SystemConfigTest : public ConfigPageFixture {
protected:
    void SetUp() override
    {
        ConfigPageFixture::SetUp();
        connectAndShow(kSystemPage);
    }

    _2SystemConfig &page() { return dlg->page2(); }
    int sel(int id) { return page().ctl(id).curSel(); }
};

TEST_F(SystemConfigTest, InitialisationFillsEveryListInOrder)
{
    const std::pair<int, QStringList> lists[] = {
        {Id::IDC_SCAN_METHOD,
         {"禁止", "直扫", "单边扫", "双边扫-步进1", "双边扫-步进2", "双边扫-步进4", "双边扫-步进8", "双边扫-步进16",
          "双边扫-步进32"}},
        {Id::IDC_REMOTE_LINE,
         {"禁止", "远程控制功能", "对齐校准", "高电平扫描", "低电平扫描", "上升沿扫描一次", "下降沿扫描一次"}},
        {Id::IDC_MEASUREMENT1,
         {"禁止", "FBB", "LBB", "TBB", "TRN", "CBB", "FBM", "LBM", "TBM", "CBM", "MBB", "OD", "ID", "CFBB", "CLBB"}},
        {Id::IDC_GAIN, {"高增益", "低增益"}},
        {Id::IDC_LOW_GAIN, {"10%", "15%", "20%", "25%", "30%", "35%", "40%", "45%", "50%"}},
        {Id::IDC_DIRECTION, {"默认", "取反"}},
        {Id::IDC_IR, {"使能", "禁止"}},
    };
    page().onInitDialog(); // again: refilling does not add items twice
    for (const auto &[id, items] : lists)
        EXPECT_EQ(page().ctl(id).items(), items) << id;
    EXPECT_EQ(page().ctl(Id::IDC_MEASUREMENT2).items(), page().ctl(Id::IDC_MEASUREMENT1).items());
    EXPECT_EQ(sel(Id::IDC_SCAN_METHOD), -1); // the initialisation selects nothing
}

// The device's registers, read in turn; each row shows what every list
// selects afterwards. Values a list does not offer leave it without a
// selection, except the scan method, which keeps the one it had.
TEST_F(SystemConfigTest, RefreshShowsEveryFieldOfTheDevice)
{
    struct Row {
        int r3000, r3001, r3002, r3003;
        int scan, remote, m1, m2, gain, fraction, direction, ir;
        bool fractionEnabled;
    };
    const Row rows[] = {
        {0x0302, 0x0205, 0x0105, 0x0C0B, 2, 3, 11, 12, 1, 5, 1, 0, true},
        {0x0608, 0x01FF, 0xFE08, 0x0E00, 8, 6, 0, 14, 0, 8, 0, 1, false},
        {0x0709, 0x0300, 0x0009, 0x0F0F, 8, -1, -1, -1, -1, -1, 0, 0, true},
        {0x0000, 0x0000, 0x0000, 0x0000, 0, 0, 0, 0, -1, 0, 0, 0, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << r.r3000 << " " << r.r3001 << " " << r.r3002 << " " << r.r3003);
        readFromCurtain(page(), Id::IDC_READ,
                        {{0x3000, r.r3000}, {0x3001, r.r3001}, {0x3002, r.r3002}, {0x3003, r.r3003}});
        EXPECT_EQ(sel(Id::IDC_SCAN_METHOD), r.scan);
        EXPECT_EQ(sel(Id::IDC_REMOTE_LINE), r.remote);
        EXPECT_EQ(sel(Id::IDC_MEASUREMENT1), r.m1);
        EXPECT_EQ(sel(Id::IDC_MEASUREMENT2), r.m2);
        EXPECT_EQ(sel(Id::IDC_GAIN), r.gain);
        EXPECT_EQ(sel(Id::IDC_LOW_GAIN), r.fraction);
        EXPECT_EQ(sel(Id::IDC_DIRECTION), r.direction);
        EXPECT_EQ(sel(Id::IDC_IR), r.ir);
        EXPECT_EQ(page().ctl(Id::IDC_LOW_GAIN).enabled(), r.fractionEnabled);
        EXPECT_EQ(E(0x3000), r.r3000); // the read replaced the EditImage
        EXPECT_FALSE(page().editsPending());
    }
}

// Each list rewrites its own bits and nothing else: the register starts
// from a pattern and every other register of the block stays as it was.
TEST_F(SystemConfigTest, EachSelectionEditsExactlyItsOwnBits)
{
    struct Row {
        int list, index, reg, before, after;
    };
    const Row rows[] = {
        {Id::IDC_SCAN_METHOD, 8, 0x3000, 0xA5A5, 0xA508},
        {Id::IDC_REMOTE_LINE, 6, 0x3000, 0xA5A5, 0x06A5},
        {Id::IDC_MEASUREMENT1, 14, 0x3003, 0xA5A5, 0xA50E},
        {Id::IDC_MEASUREMENT2, 13, 0x3003, 0xA5A5, 0x0DA5},
        {Id::IDC_GAIN, 1, 0x3001, 0x01A5, 0x02A5}, // the low byte is carried
        {Id::IDC_LOW_GAIN, 3, 0x3002, 0xA5A5, 0xA503},
        {Id::IDC_GAIN, 0, 0x3001, 0x02A5, 0x01A5},
        {Id::IDC_DIRECTION, 1, 0x3002, 0x5A5A, 0x5B5A}, // bits 10-15 are carried
        {Id::IDC_DIRECTION, 0, 0x3002, 0xA5A5, 0xA4A5},
        {Id::IDC_IR, 1, 0x3002, 0xA5A5, 0xA7A5},
        {Id::IDC_IR, 0, 0x3002, 0x5A5A, 0x585A},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.list << " item " << r.index);
        E(r.reg) = r.before;
        const auto image = st().Block3000.EditImage;
        page().userSelect(r.list, r.index);
        EXPECT_EQ(E(r.reg), r.after);
        for (int slot = 0; slot < Block3000Type::count; ++slot)
            if (slot != r.reg - 0x3000) {
                EXPECT_EQ(st().Block3000.EditImage[slot], image[slot]) << slot;
            }
    }
    EXPECT_TRUE(page().editsPending());
}

TEST_F(SystemConfigTest, LowGainEnablesTheFractionList)
{
    page().userSelect(Id::IDC_GAIN, 1);
    EXPECT_TRUE(page().ctl(Id::IDC_LOW_GAIN).enabled());
    page().userSelect(Id::IDC_GAIN, 0);
    EXPECT_FALSE(page().ctl(Id::IDC_LOW_GAIN).enabled());
}

TEST_F(SystemConfigTest, ScanMethodRefusesMeasurementsItCannotMeasure)
{
    struct Row {
        int scan, m1, m2;
        bool refused;
    };
    const Row rows[] = {
        {2, 11, 1, true},                      // 单边扫 with OD as measurement 1
        {2, 1, 11, true},                      // ... or as measurement 2
        {2, 12, 0, true},                      // ID
        {2, 6, 0, true},                       // FBM
        {2, 10, 14, false},                    // MBB, CLBB
        {3, 9, 0, true},                       // double-sided: CBM
        {8, 0, 7, true},                       // LBM
        {5, 11, 12, false},                    // OD and ID are fine double-sided
        {1, 6, 12, false},                     // 直扫 accepts every listed measurement
        {1, 9, 14, false},  {0, 9, 11, false}, // 禁止 writes anything
        {0, 20, 20, false}, {9, 20, 6, false}, // an unknown scan method is not checked
        {1, 15, 0, true},                      // a code beyond the list is refused when checked
        {2, 0, 20, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "scan " << r.scan << " m1 " << r.m1 << " m2 " << r.m2);
        EXPECT_EQ(_2SystemConfig::measurementsConflict(r.scan, r.m1, r.m2), r.refused);
    }

    // Through the page: a refusal sends nothing and shows its box.
    page().userSelect(Id::IDC_SCAN_METHOD, 2);
    page().userSelect(Id::IDC_MEASUREMENT2, 11);
    page().userClick(Id::IDC_WRITE);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "扫描方法和公示测量选择冲突，请重新选择");
    EXPECT_EQ(ui.boxes[0].caption, "系统设置");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
    EXPECT_EQ(st().reqSystemWrite, 0);
    EXPECT_EQ(page().ctl(Id::IDC_WRITE).text(), "写参数");
    tick(100);
    EXPECT_TRUE(writesAt(0x3000).isEmpty());
}

TEST_F(SystemConfigTest, ChosenScanMethodAndMeasurementReachTheCurtain)
{
    page().userSelect(Id::IDC_SCAN_METHOD, 2);  // 单边扫
    page().userSelect(Id::IDC_MEASUREMENT1, 3); // TBB
    page().userClick(Id::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return !st().busySystemWrite; }));
    const QList<QByteArray> writes = writesAt(0x3000);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writtenRegister(writes[0], 0), 0x0002);
    EXPECT_EQ(writtenRegister(writes[0], 3), 0x0203);
    EXPECT_EQ(curtain().reg(0x3000), 0x0002);
    EXPECT_EQ(curtain().reg(0x3003), 0x0203);
    ASSERT_EQ(ui.texts(), QStringList{"设置成功"});
}

TEST_F(SystemConfigTest, GroupTitlesAndScanMethodHaveTheirOwnLook)
{
    for (int id : {Id::IDC_TITLE_MODE, Id::IDC_TITLE_GAIN, Id::IDC_TITLE_DISPLAY}) {
        const tk::ControlLook look = page().ctlColor(id);
        EXPECT_EQ(look.textColor, (tk::Rgb{0, 0, 0}));
        EXPECT_EQ(look.font, (tk::FontSpec{"黑体", 15}));
    }
    const tk::ControlLook scan = page().ctlColor(Id::IDC_SCAN_METHOD);
    EXPECT_EQ(scan.textColor, (tk::Rgb{0, 0, 255}));
    EXPECT_FALSE(scan.textBackground.has_value());
    EXPECT_EQ(scan.font, (tk::FontSpec{"宋体", 10}));
    EXPECT_FALSE(page().ctlColor(Id::IDC_GAIN).textColor.has_value());
}

} // namespace

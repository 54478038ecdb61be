/*
 * Checks how two read-only pages turn the curtain's registers into text: part numbers and versions
 * on one, channel counts, faults, outputs and hours on the other. Most tests set values in the
 * simulated curtain, click Read and wait for the busy flag to fall; one writes straight into the
 * register images and refreshes the page, for combinations the curtain is hard to bring to. The
 * last test covers fonts, colours and alignment.
 */
#include "CommPageFixture.h"

using pages::_6PNVersionInfo;
using pages::_7SystemDiagno;

namespace {

// Tab indexes from 0, one less than the numbers in page6() and page7().
constexpr int kVersionPage = 5;
constexpr int kDiagnosticsPage = 6;

using VersionId = _6PNVersionInfo::ControlId;
using DiagId = _7SystemDiagno::ControlId;

// text() takes a plain control id, so the tests can pass either the page's named ids or bare
// numbers.
class VersionPageTest : public CommPageFixture {
protected:
    _6PNVersionInfo &page() { return dlg->page6(); }
    QString text(int id) { return page().ctl(id).text(); }
};

class DiagnosticsPageTest : public CommPageFixture {
protected:
    _7SystemDiagno &page() { return dlg->page7(); }
    QString text(int id) { return page().ctl(id).text(); }
};

// --- version information ----------------------------------------------------

TEST_F(VersionPageTest, ReadShowsPartNumbersAndVersionsOfTheThreeModules)
{
    connectAndShow(kVersionPage);
    sim::CurtainSettings &s = curtain().settings();
    // Six registers show as three groups of eight hex digits, two registers to a group and leading
    // zeros kept: 0x0012 and 0x3456 become 00123456.
    s.receiverPn = {0x0012, 0x3456, 0x789A, 0xBCDE, 0x0000, 0x00FF};
    // The low byte is the hardware version and the high byte the software version: 0x0A03 shows as
    // V03 and V0A.
    s.receiverVersion = 0x0A03;
    s.emitterPn = {0xFFFF, 0x0001, 0x0A0B, 0x0C0D, 0x1000, 0x0000};
    s.emitterVersion = 0x1A05;
    s.commPn = {0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001};
    // For this module just the software version is shown, V07 from the high byte; 0xFE appears
    // nowhere.
    s.commVersion = 0x07FE;

    page().userClick(VersionId::IDC_READ);
    // Stops in the middle of the read, when the button must be disabled so that a second click
    // can't start another.
    tick(35);
    EXPECT_FALSE(page().ctl(VersionId::IDC_READ).enabled());
    ASSERT_TRUE(tickUntil([this] { return !st().busyVersionRead; }));

    EXPECT_TRUE(page().ctl(VersionId::IDC_READ).enabled());
    EXPECT_TRUE(logged("读取【版本信息】参数"));
    EXPECT_EQ(text(VersionId::IDC_RECEIVER_PN), "00123456—789ABCDE—000000FF");
    EXPECT_EQ(text(VersionId::IDC_RECEIVER_HARDWARE), "V03");
    EXPECT_EQ(text(VersionId::IDC_RECEIVER_SOFTWARE), "V0A");
    EXPECT_EQ(text(VersionId::IDC_EMITTER_PN), "FFFF0001—0A0B0C0D—10000000");
    EXPECT_EQ(text(VersionId::IDC_EMITTER_HARDWARE), "V05");
    EXPECT_EQ(text(VersionId::IDC_EMITTER_SOFTWARE), "V1A");
    EXPECT_EQ(text(VersionId::IDC_COMM_PN), "00000000—00000000—00000001");
    EXPECT_EQ(text(VersionId::IDC_COMM_SOFTWARE), "V07");
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(VersionPageTest, BoxesStayEmptyUntilTheFirstRefreshAndReadRefusesWhileDisconnected)
{
    // These must be empty and not zeros or "V00", which could be taken for real data before
    // anything was read.
    for (int id : {1016, 1018, 1017, 1006, 1009, 1007, 1015, 1014})
        EXPECT_EQ(text(id), "") << id;
    page().userClick(VersionId::IDC_READ);
    EXPECT_EQ(ui.texts(), QStringList{"请先连接光栅"});
    EXPECT_EQ(st().reqVersionRead, 0);
}

// --- diagnostics ------------------------------------------------------------------

TEST_F(DiagnosticsPageTest, ReadShowsCountsFaultsPowerErrorAndHours)
{
    connectAndShow(kDiagnosticsPage);
    sim::CurtainSettings &s = curtain().settings();
    // Differs from the receiver's 480, which this test doesn't set, so that swapping the two
    // channel counts would show.
    s.emitterChannels = 470;
    s.emitterBadChannel = 17;
    s.receiverBadChannel = 230;
    // Needs more than 16 bits: 65538 is 1 in the high word and 2 in the low one. Swapped words
    // would give 131073.
    s.operatingHours = 65538;
    // The first number is shown in decimal and the second as two hex digits, so 0x12 reads E12 and
    // not E18.
    curtain().setErrorCode(3, 0x12);
    curtain().setRegister(0x3001, 0x010C); // power level 12

    page().userClick(DiagId::IDC_READ);
    ASSERT_TRUE(tickUntil([this] { return !st().busyDiagRead; }));

    EXPECT_TRUE(logged("读取【系统诊断】参数"));
    EXPECT_EQ(text(DiagId::IDC_RECEIVER_CHANNELS), "480");
    EXPECT_EQ(text(DiagId::IDC_EMITTER_CHANNELS), "470");
    EXPECT_EQ(text(DiagId::IDC_RECEIVER_BAD_CHANNEL), "230");
    EXPECT_EQ(text(DiagId::IDC_EMITTER_BAD_CHANNEL), "17");
    EXPECT_EQ(text(DiagId::IDC_POWER_LEVEL), "12级");
    EXPECT_EQ(text(DiagId::IDC_ERROR), "错误代码：3（E12）");
    EXPECT_EQ(text(DiagId::IDC_HOURS), "65538");
    EXPECT_TRUE(page().ctl(DiagId::IDC_READ).enabled());
    EXPECT_TRUE(ui.boxes.empty());
}

// Straight from the images: the values a curtain is hard to bring to.
TEST_F(DiagnosticsPageTest, RefreshTurnsRegistersIntoTexts)
{
    struct Case {
        int reg4005, reg4006, power;
        const char *error, *out1, *out2, *powerText;
    };
    // In 0x4005 a high byte of 0 means no error, whatever the low byte says: 0x00FF still reads as
    // normal. In 0x4006 bit 8 is the first output and bit 9 the second, so 0xFE00 gives OFF and
    // ON, and 0x00FF gives OFF for both. Power 0 is shown as a word, other levels as their number.
    const Case cases[] = {
        {0x00FF, 0x0300, 0, "光栅工作正常", "ON", "ON", "禁止"},
        {0x0100, 0x00FF, 12, "错误代码：1（E00）", "OFF", "OFF", "12级"},
        {0x0312, 0x0100, 1, "错误代码：3（E12）", "ON", "OFF", "1级"},
        {0xFFAB, 0xFE00, 0xFF, "错误代码：255（EAB）", "OFF", "ON", "255级"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        st().Block4000.dev(0x4005) = c.reg4005;
        st().Block4000.dev(0x4006) = c.reg4006;
        st().Block3000.dev(0x3001) = 0x0100 | c.power; // the gain byte is not shown
        // Both words at their maximum must give 4294967295; a signed conversion would show -1.
        st().Block4000.dev(0x400B) = 0xFFFF;
        st().Block4000.dev(0x400A) = 0xFFFF;
        st().Block4000.dev(0x4007) = 4095;
        st().Block4000.dev(0x4008) = 0;
        page().RefreshPage();
        EXPECT_EQ(text(DiagId::IDC_ERROR), c.error);
        EXPECT_EQ(text(DiagId::IDC_DISCRETE1), c.out1);
        EXPECT_EQ(text(DiagId::IDC_DISCRETE2), c.out2);
        EXPECT_EQ(text(DiagId::IDC_POWER_LEVEL), c.powerText);
        EXPECT_EQ(text(DiagId::IDC_HOURS), "4294967295");
        EXPECT_EQ(text(DiagId::IDC_ANALOG1_DA), "4095");
        EXPECT_EQ(text(DiagId::IDC_ANALOG2_DA), "0");
    }
}

// The eleven values on white in 10-point 宋体, the group titles in black
// 15-point 黑体, the text boxes centred and the numbers right-aligned.
TEST_F(DiagnosticsPageTest, ValuesAndTitlesHaveTheirOwnLook)
{
    const int texts[] = {1560, 1021, 1561, 1562};
    const int numbers[] = {1020, 1558, 1565, 1559, 1022, 1563, 1564};
    // Style is a set of flags, so the alignment bit is tested by itself and other flags may be set
    // beside it.
    for (int id : texts)
        EXPECT_TRUE(page().ctl(id).tmpl().style & tk::AlignCenter) << id;
    for (int id : numbers)
        EXPECT_TRUE(page().ctl(id).tmpl().style & tk::AlignRight) << id;
    for (int id : {1560, 1021, 1561, 1562, 1020, 1558, 1565, 1559, 1022, 1563, 1564}) {
        const tk::ControlLook look = page().ctlColor(id);
        EXPECT_EQ(look.textBackground, (tk::Rgb{255, 255, 255})) << id;
        EXPECT_EQ(look.font, (tk::FontSpec{QStringLiteral("宋体"), 10})) << id;
    }
    // The casts are needed because a braced list in a range-for must have elements of one type,
    // and the three pages are different classes.
    for (tk::Dialog *p : {static_cast<tk::Dialog *>(&dlg->page5()), static_cast<tk::Dialog *>(&dlg->page6()),
                          static_cast<tk::Dialog *>(&page())}) {
        for (int id : {1042, 1043, 1044, 1045, 1046, 1047, 1048}) {
            // Not all the titles exist on all three pages, so missing ids are skipped.
            if (!p->findCtl(id))
                continue;
            const tk::ControlLook look = p->ctlColor(id);
            EXPECT_EQ(look.textColor, (tk::Rgb{0, 0, 0})) << id;
            EXPECT_EQ(look.font, (tk::FontSpec{QStringLiteral("黑体"), 15})) << id;
        }
    }
    // The button has no background of its own, which shows that the white is limited to the value
    // boxes and isn't a default for the page.
    EXPECT_FALSE(page().ctlColor(DiagId::IDC_READ).textBackground.has_value());
}

} // namespace

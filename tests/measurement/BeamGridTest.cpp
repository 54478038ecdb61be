// The beam grid as mask editor and pointer target: double click, the three
// mask buttons, the cursor position, and when they refuse to act.

#include "MeasurementFixture.h"

using namespace meas;

namespace {

class BeamGridTest : public MeasurementFixture {
protected:
    void SetUp() override
    {
        MeasurementFixture::SetUp();
        st().connected = 1; // as after the connect sequence; nothing here talks to the curtain
        showBeams(480);
    }
    void showBeams(int count)
    {
        st().Block4000.dev(0x4002) = count;
        page().RefreshPage();
    }
};

TEST_F(BeamGridTest, DoubleClickTogglesOneBeamsMaskInTheEditImage)
{
    blockInImage(16);
    page().RefreshPage();

    doubleClickBeam(16); // beam 17
    EXPECT_EQ(editMask(0x301B), 0x0001);
    EXPECT_EQ(st().Block3000.dev(0x301B), 0); // the device's copy is untouched
    EXPECT_EQ(bitmap(16), res::BeamBitmapMasked);

    doubleClickBeam(16);
    EXPECT_EQ(editMask(0x301B), 0);
    EXPECT_EQ(bitmap(16), res::BeamBitmapBlocked);

    doubleClickBeam(479); // the last cell, bit 15 of the last mask register
    EXPECT_EQ(editMask(0x3037), 0x8000);
    EXPECT_EQ(bitmap(479), res::BeamBitmapMasked);
}

TEST_F(BeamGridTest, DoubleClickRefusedWhileDisconnectedPollingOrOutsideTheBeams)
{
    st().connected = 0;
    doubleClickBeam(0);
    st().connected = 1;
    st().busyLivePoll = 1;
    doubleClickBeam(0);
    st().busyLivePoll = 0;

    showBeams(60);
    doubleClickBeam(60); // an empty cell
    showBeams(0);
    doubleClickBeam(0);

    EXPECT_FALSE(st().Block3000.editsPending(Block3000Range::MaskFirst, Block3000Range::MaskLast));
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BeamGridTest, CursorPositionFollowsThePointerOverPresentCellsOnly)
{
    pointAtBeam(0);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("1"));
    pointAtBeam(16);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("17"));

    // The gap between the first and second group of row 0 (after beam 10),
    // the one-unit gap between two cells, and a cell's right edge.
    const QPointF tenth = cellCentre(9);
    page().userMouseMove(tenth.x() + 8, tenth.y());
    page().userMouseMove(cellCentre(3).x() + 5, cellCentre(3).y());
    page().userMouseMove(41 + 9, 95 + 4);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("17"));

    // The cell's top-left corner is inside.
    page().userMouseMove(41 + 10 * 47 + 40, 95 + 16 * 9);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("480"));

    showBeams(60);
    pointAtBeam(60);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("480"));
    pointAtBeam(59);
    EXPECT_EQ(text(IDC_CURSOR_POSITION), QStringLiteral("60"));
}

TEST_F(BeamGridTest, AutoMaskMasksEveryBlockedBeamAndClearMaskUnmasksAll)
{
    blockInImage(3);
    blockInImage(470);
    st().Block3000.dev(0x3020) = 0x00F0; // masked on the device, not blocked
    page().RefreshPage();
    const auto before = st().Block3000.EditImage;

    page().userClick(IDC_AUTO_MASK);
    for (int reg = 0x301A; reg <= 0x3037; ++reg)
        EXPECT_EQ(editMask(reg), st().Block4000.dev(0x400E + reg - 0x301A)) << std::hex << reg;
    EXPECT_EQ(countCells(res::BeamBitmapMasked), 2);
    EXPECT_EQ(bitmap(3), res::BeamBitmapMasked);

    page().userClick(IDC_CLEAR_MASK);
    for (int reg = 0x301A; reg <= 0x3037; ++reg)
        EXPECT_EQ(editMask(reg), 0);
    EXPECT_EQ(bitmap(3), res::BeamBitmapBlocked);
    EXPECT_EQ(bitmap(4), res::BeamBitmapClear);

    // Nothing before the mask registers moved.
    for (int slot = 0; slot < Block3000Range::MaskFirst; ++slot)
        EXPECT_EQ(st().Block3000.EditImage[slot], before[slot]);
}

TEST_F(BeamGridTest, MaskButtonsTouchOnlyTheRegistersHoldingPresentBeams)
{
    showBeams(40); // beams in registers 0..2: three registers
    st().Block4000.dev(0x400E) = 0x0003;
    st().Block3000.edit(0x301D) = 0x1234; // fourth register: no present beam
    page().userClick(IDC_AUTO_MASK);
    EXPECT_EQ(editMask(0x301A), 0x0003);
    EXPECT_EQ(editMask(0x301D), 0x1234);
    page().userClick(IDC_CLEAR_MASK);
    EXPECT_EQ(editMask(0x301A), 0);
    EXPECT_EQ(editMask(0x301D), 0x1234);

    showBeams(600); // clamped to the 30 registers there are
    page().userClick(IDC_AUTO_MASK);
    EXPECT_EQ(editMask(0x3037), st().Block4000.dev(0x402B));
}

TEST_F(BeamGridTest, TakeBackRestoresTheDevicesMask)
{
    maskOnDevice(2);
    blockInImage(9);
    page().RefreshPage();
    doubleClickBeam(2);
    doubleClickBeam(30);
    ASSERT_TRUE(st().Block3000.editsPending(Block3000Range::MaskFirst, Block3000Range::MaskLast));

    page().userClick(IDC_TAKE_BACK);
    EXPECT_FALSE(st().Block3000.editsPending(Block3000Range::MaskFirst, Block3000Range::MaskLast));
    EXPECT_EQ(bitmap(2), res::BeamBitmapMasked);
    EXPECT_EQ(bitmap(9), res::BeamBitmapBlocked);
    EXPECT_EQ(bitmap(30), res::BeamBitmapClear);
}

TEST_F(BeamGridTest, MaskButtonsDoNothingWhileDisconnectedOrPolling)
{
    blockInImage(1);
    for (int state = 0; state < 2; ++state) {
        st().connected = state == 0 ? 0 : 1;
        st().busyLivePoll = state == 0 ? 0 : 1;
        page().userClick(IDC_AUTO_MASK);
        st().Block3000.edit(0x301A) = 0x0100;
        page().userClick(IDC_CLEAR_MASK);
        page().userClick(IDC_TAKE_BACK);
        EXPECT_EQ(editMask(0x301A), 0x0100);
        st().Block3000.edit(0x301A) = 0;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(BeamGridTest, RefreshDrawsTheDevicesMaskEvenWithEditsPending)
{
    doubleClickBeam(5);
    EXPECT_EQ(bitmap(5), res::BeamBitmapMasked);
    page().RefreshPage();
    EXPECT_EQ(bitmap(5), res::BeamBitmapClear);
    EXPECT_EQ(editMask(0x301A), 1 << 5);
}

} // namespace

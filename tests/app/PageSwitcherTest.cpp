/*
 * Drives the tab control as a user would and checks when a page change is carried out, refused or
 * put to the user first. The outcome depends on the connection, on the busy flags in SharedState
 * and on whether the page being left has edits that differ from the device image. Each test sets
 * up that state, queues an answer if a box is expected, clicks a tab, and then compares the
 * current page, the selected tab, the boxes and the edit images.
 */
#include "app_fixture.h"

namespace {

class PageSwitcherTest : public AppFixture {
protected:
    void clickTab(int index) { dlg->userTab(IDC_TABS, index); }
    int selectedTab() const { return dlg->ctl(IDC_TABS).curSel(); }
};

TEST_F(PageSwitcherTest, RefusedWithAMessageWhileDisconnected)
{
    clickTab(3);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "请先连接光栅");
    EXPECT_EQ(ui.boxes[0].caption, "连接");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
    // A refusal must also put the tab control back, or the highlighted tab would no longer match
    // the page in use.
    EXPECT_EQ(selectedTab(), 0);
    EXPECT_EQ(dlg->currentPage(), 0);
    EXPECT_FALSE(dlg->page(3).visible());
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
}

TEST_F(PageSwitcherTest, SwitchHidesTheOldPageAndShowsTheNew)
{
    pretendConnected();
    EXPECT_TRUE(dlg->page(0).visible());
    clickTab(5);
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(dlg->currentPage(), 5);
    EXPECT_FALSE(dlg->page(0).visible());
    EXPECT_TRUE(dlg->page(5).visible());
}

// Each operation that keeps the user on the page refuses silently.
TEST_F(PageSwitcherTest, RefusedSilentlyWhileAnOperationRuns)
{
    pretendConnected();
    // Pointers to members let one loop run over the fourteen flags. A new operation that must hold
    // the user on the page needs its flag added here.
    std::int32_t SharedState::*const blocking[] = {
        &SharedState::busyAutoAddress,   &SharedState::busyLivePoll,    &SharedState::busyMaskApply,
        &SharedState::busyCalibration,   &SharedState::busySystemRead,  &SharedState::busySystemWrite,
        &SharedState::busyAnalogRead,    &SharedState::busyAnalogWrite, &SharedState::busyDiscreteRead,
        &SharedState::busyDiscreteWrite, &SharedState::busyCommRead,    &SharedState::busyCommWrite,
        &SharedState::busyVersionRead,   &SharedState::busyDiagRead,
    };
    for (auto flag : blocking) {
        dlg->state().*flag = 1;
        clickTab(2);
        EXPECT_EQ(dlg->currentPage(), 0);
        EXPECT_EQ(selectedTab(), 0);
        // The flag is cleared before the next one is set, so each has to block the change by
        // itself.
        dlg->state().*flag = 0;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(PageSwitcherTest, AllowedDuringConnectReadAllSamplingStartAndDownload)
{
    pretendConnected();
    SharedState &st = dlg->state();
    // All four are set together, so a single successful change shows that none of them blocks it.
    st.busyConnect = st.busyReadAll = st.busySampling = st.busyWriteAll = 1;
    clickTab(6);
    EXPECT_EQ(dlg->currentPage(), 6);
}

TEST_F(PageSwitcherTest, LeavingSystemPageWithTwoEditsAndOkDiscardsBoth)
{
    pretendConnected();
    clickTab(1);
    SharedState &st = dlg->state();
    st.Block3000.dev(0x3000) = 0x0001;
    st.Block3000.dev(0x3003) = 0x0201;
    // Making the two images equal first leaves the assignments below as the sole pending edits.
    st.Block3000.EditImage = st.Block3000.DeviceImage;
    st.Block3000.edit(0x3000) = 0x0002;
    st.Block3000.edit(0x3003) = 0x0B01;
    st.Block3000.edit(0x301A) = 0x0004; // the mask belongs to another page: kept

    // The answer must be queued before the click, because the box opens and is answered inside it.
    ui.answers = {tk::IDOK};
    clickTab(2);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "修改的参数还没有写入到光栅\r\n你想放弃写入直接切换页面吗？");
    EXPECT_EQ(ui.boxes[0].caption, "切换页面");
    EXPECT_EQ(ui.boxes[0].buttons, tk::Buttons::OkCancel);
    EXPECT_EQ(dlg->currentPage(), 2);
    // OK copies the device's value back over the edit: 0x3000 goes from 0x0002 back to 0x0001. The
    // two edits share one box.
    EXPECT_EQ(st.Block3000.edit(0x3000), 0x0001);
    EXPECT_EQ(st.Block3000.edit(0x3003), 0x0201);
    EXPECT_EQ(dlg->pageSwitcher().lastAnswer(), tk::IDOK);
}

TEST_F(PageSwitcherTest, CancelKeepsThePageTheTabAndTheEdits)
{
    pretendConnected();
    clickTab(3);
    SharedState &st = dlg->state();
    st.Block3000.edit(0x3012) = 7;
    ui.answers = {tk::IDCANCEL};
    clickTab(0);
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(dlg->currentPage(), 3);
    EXPECT_EQ(selectedTab(), 3);
    EXPECT_TRUE(dlg->page(3).visible());
    EXPECT_EQ(st.Block3000.edit(0x3012), 7);
}

TEST_F(PageSwitcherTest, LeavingMeasurementPageWithPendingMaskRestoresTheWholeMask)
{
    pretendConnected();
    SharedState &st = dlg->state();
    // These bounds index the image arrays directly, whereas edit() takes a register address. The
    // fill is 0x1111 rather than zero, so merely clearing the mask would not pass for restoring
    // it.
    for (int s = Block3000Range::MaskFirst; s <= Block3000Range::MaskLast; ++s)
        st.Block3000.DeviceImage[s] = st.Block3000.EditImage[s] = 0x1111;
    st.Block3000.edit(0x301A) = 0xFFFF;
    st.Block3000.edit(0x3037) = 0x0000;
    ui.answers = {tk::IDOK};
    clickTab(4);
    EXPECT_EQ(dlg->currentPage(), 4);
    for (int s = Block3000Range::MaskFirst; s <= Block3000Range::MaskLast; ++s)
        ASSERT_EQ(st.Block3000.EditImage[s], 0x1111) << s;
}

TEST_F(PageSwitcherTest, CommunicationPageAsksForItsThreeRegisters)
{
    pretendConnected();
    clickTab(4);
    dlg->state().Block3100.edit(0x3101) = 1;
    ui.answers = {tk::IDOK};
    clickTab(0);
    EXPECT_EQ(ui.boxes.size(), 1u);
    // The device side of 0x3101 was left at its initial zero, so discarding the edit turns 1 back
    // into 0.
    EXPECT_EQ(dlg->state().Block3100.edit(0x3101), 0);
}

TEST_F(PageSwitcherTest, VersionAndDiagnosticsPagesNeverAsk)
{
    pretendConnected();
    SharedState &st = dlg->state();
    for (int page : {5, 6}) {
        // The page is entered before the edits are made, since leaving page 0 with a changed mask
        // would itself open a box. The second pass is already on page 6 and leaves it for page 5.
        clickTab(page);
        st.Block3000.edit(0x3000) = 5;
        st.Block3000.edit(0x301A) = 5;
        clickTab(page == 5 ? 6 : 5);
        EXPECT_NE(dlg->currentPage(), page);
        st.Block3000.EditImage = st.Block3000.DeviceImage;
    }
    EXPECT_TRUE(ui.boxes.empty());
}

} // namespace

// Old values look old: after a time-out, a lost port or a disconnect the
// measurement page greys its values and its beam grid, and only a reply
// that brings new values shows them plainly again.

#include "MeasurementFixture.h"

using namespace meas;

namespace {

class StaleValuesTest : public MeasurementFixture {
protected:
    void startSampling()
    {
        page().userClick(IDC_SAMPLING);
        ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
        tick(31 * 4);
    }

    // Every box that shows what the curtain reported, and every cell.
    std::vector<int> reportedIds()
    {
        std::vector<int> ids = {IDC_WORK_STATE,   IDC_SCAN_MODE,   IDC_BEAM_SPACING, IDC_BLOCKED_COUNT, IDC_CLEAR_COUNT,
                                IDC_MASKED_COUNT, IDC_TOTAL_COUNT, IDC_VALUE1,       IDC_VALUE2,        IDC_MAX1,
                                IDC_MIN1,         IDC_MAX2,        IDC_MIN2,         IDC_AO1_PEAK,      IDC_AO2_PEAK};
        ids.insert(ids.end(), kValueBoxIds.begin(), kValueBoxIds.end());
        for (int i = 0; i < res::kBeamCells; ++i)
            ids.push_back(res::beamCellId(i));
        return ids;
    }
    // How many of them are greyed: all of them, or none, is what the page
    // must show.
    int greyedCount()
    {
        int n = 0;
        for (int id : reportedIds())
            n += page().ctl(id).greyed();
        return n;
    }
    int all() { return int(reportedIds().size()); }
};

TEST_F(StaleValuesTest, TheLastValuesStayGreyedAfterATimeOutUntilLivePollingBringsNewOnes)
{
    ASSERT_TRUE(connect());
    blockOnCurtain({5, 6});
    startSampling();
    ASSERT_EQ(greyedCount(), 0);
    const QString blocked = text(IDC_BLOCKED_COUNT);
    ASSERT_EQ(blocked, QStringLiteral("2"));

    curtain().faults().silent = true;
    ASSERT_TRUE(tickUntil([&] { return !st().busySampling; }, 700));
    EXPECT_TRUE(page().stale());
    EXPECT_EQ(greyedCount(), all());
    // The values themselves stay as the curtain reported them last.
    EXPECT_EQ(text(IDC_BLOCKED_COUNT), blocked);
    EXPECT_EQ(bitmap(5), res::BeamBitmapBlocked);
    // Names and the cursor position are not the curtain's values.
    EXPECT_FALSE(page().ctl(IDC_NAME1).greyed());
    EXPECT_FALSE(page().ctl(IDC_CURSOR_POSITION).greyed());

    // Switching pages refreshes from the images only: still old.
    dlg->userTab(IDC_TABS, 1);
    dlg->userTab(IDC_TABS, 0);
    EXPECT_EQ(greyedCount(), all());

    curtain().faults().silent = false;
    blockOnCurtain({7});
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return st().busyLivePoll == 1; }));
    EXPECT_EQ(greyedCount(), all()); // the first reads are not yet live values
    ASSERT_TRUE(tickUntil([&] { return !page().stale(); }, 100));
    EXPECT_EQ(greyedCount(), 0);
    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("1"));
}

TEST_F(StaleValuesTest, ALostPortGreysTheValuesAtOnceAndAReconnectShowsFreshOnesPlainly)
{
    ASSERT_TRUE(connect());
    startSampling();
    line->unplug();
    tick();
    EXPECT_EQ(greyedCount(), all());
    EXPECT_EQ(st().busySampling, 1); // the run itself ends by its time-out
    ASSERT_TRUE(tickUntil([&] { return !st().busySampling; }, 700));
    EXPECT_EQ(greyedCount(), all());

    line->plugIn();
    dlg->userClick(IDC_CONNECT); // disconnect
    ASSERT_EQ(st().connected, 0);
    EXPECT_EQ(greyedCount(), all());
    ASSERT_TRUE(connect());
    EXPECT_EQ(greyedCount(), 0);
}

// Another program took the port between two runs: nothing new can come.
TEST_F(StaleValuesTest, APortThatDoesNotOpenGreysTheValuesUntilLivePollingBringsNewOnes)
{
    ASSERT_TRUE(connect());
    startSampling();
    page().userClick(IDC_SAMPLING); // stop
    ASSERT_TRUE(tickUntil([&] { return !st().busySampling; }));
    ASSERT_EQ(greyedCount(), 0);

    line->setBusy(true);
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return !st().busySampling; }));
    EXPECT_EQ(greyedCount(), all());

    line->setBusy(false);
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return !page().stale(); }, 200));
    EXPECT_EQ(greyedCount(), 0);
}

TEST_F(StaleValuesTest, ADisconnectOrAnyTimeOutGreysTheValuesAndReadingEverythingShowsThemPlainly)
{
    ASSERT_TRUE(connect());
    startSampling();
    page().userClick(IDC_SAMPLING);
    ASSERT_TRUE(tickUntil([&] { return !st().busySampling; }));
    EXPECT_EQ(greyedCount(), 0); // a stop loses nothing: the values are the last ones read

    dlg->userClick(IDC_CONNECT);
    ASSERT_EQ(st().connected, 0);
    EXPECT_EQ(greyedCount(), all());
    ASSERT_TRUE(connect());
    EXPECT_EQ(greyedCount(), 0);

    // Not only the page's own operations: any time-out means the curtain
    // went silent.
    curtain().faults().silent = true;
    dlg->userTab(IDC_TABS, 1);
    dlg->page2().userClick(pages::_2SystemConfig::IDC_READ);
    ASSERT_TRUE(tickUntil([&] { return !st().busySystemRead; }, 700));
    EXPECT_EQ(greyedCount(), all());

    curtain().faults().silent = false;
    dlg->userMenu(ID_READ_ALL);
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }));
    EXPECT_EQ(greyedCount(), 0);
}

} // namespace

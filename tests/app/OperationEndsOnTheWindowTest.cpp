// What the main window shows of the engine's operations as they end: the
// connect button, the notice, the page on show, the link picture and the
// exception boxes beside the panel; and the fast refresh item of its menu.
// The operations themselves are tested on a curtain session (tests/engine).

#include "support/KestraFixture.h"

#include "setting/ProgramSettings.h"

namespace {

constexpr int kSamplingButton = 1007;

class OperationEndsOnTheWindowTest : public KestraFixture {
protected:
    bool currentPageShown() { return dlg->page(dlg->currentPage()).visible(); }
};

} // namespace

TEST_F(OperationEndsOnTheWindowTest, AConnectShowsTheCurrentPageAndDisconnectText)
{
    ASSERT_TRUE(connect());

    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), QStringLiteral("断开"));
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT).enabled());
    EXPECT_FALSE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
    EXPECT_TRUE(currentPageShown());
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), int(IDB_PORT_CLOSED));
}

TEST_F(OperationEndsOnTheWindowTest, AConnectThatTimesOutLeavesTheNotice)
{
    curtain().faults().silent = true;
    EXPECT_FALSE(connect());

    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), QStringLiteral("连接"));
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT).enabled());
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), int(IDB_PORT_CLOSED));
}

// Read all shows the page again when it completes, and leaves it on show
// when it times out.
TEST_F(OperationEndsOnTheWindowTest, ReadAllKeepsThePageOnShow)
{
    ASSERT_TRUE(connect());
    dlg->userMenu(ID_READ_ALL);
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }));
    EXPECT_TRUE(currentPageShown());

    curtain().faults().silent = true;
    dlg->userMenu(ID_READ_ALL);
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }, 600));
    EXPECT_EQ(st().connected, 1);
    EXPECT_TRUE(currentPageShown());
}

// The time-out that ends a connect among other operations gives the button
// back, and the picture shows the port closed.
TEST_F(OperationEndsOnTheWindowTest, TheTimeOutGivesBackTheConnectButton)
{
    ASSERT_TRUE(dlg->engine().OpenLink());
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), int(IDB_PORT_OPEN));
    curtain().faults().silent = true;
    st().busyLink = st().busyConnect = st().busySystemRead = 1;
    dlg->ctl(IDC_CONNECT).setText(QStringLiteral("连接中……"));
    st().waitReply = st().ReplyTimeoutTicks;
    tick(1);

    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), QStringLiteral("连接"));
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), int(IDB_PORT_CLOSED));
}

// The exception a reply carries and their count, in the two boxes.
TEST_F(OperationEndsOnTheWindowTest, TheExceptionBoxesShowTheLastExceptionAndTheCount)
{
    curtain().faults().exception.everyNth = 1;
    st().ReplyTimeoutTicks = 120;
    EXPECT_FALSE(connect());

    EXPECT_EQ(dlg->ctl(IDC_EXCEPTION_TEXT).text(), QStringLiteral("04-读寄存器错误"));
    EXPECT_GT(st().ExceptionCount, 0);
    EXPECT_EQ(dlg->ctl(IDC_EXCEPTION_COUNT).text(), QString::number(st().ExceptionCount));
}

// The tabs stay free in the first moments of sampling, and 断开 works again
// once sampling has stopped.
TEST_F(OperationEndsOnTheWindowTest, SamplingLeavesTheTabsAndDisconnectFree)
{
    ASSERT_TRUE(connect());
    dlg->page1().userClick(kSamplingButton);
    tick(20);
    ASSERT_EQ(st().busyLivePoll, 0) << "still in its first reads";
    dlg->userTab(IDC_TABS, 6);
    EXPECT_EQ(dlg->currentPage(), 6);

    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    dlg->page1().userClick(kSamplingButton);
    ASSERT_TRUE(tickUntil([this] { return st().busySampling == 0; }));
    dlg->userClick(IDC_CONNECT);
    EXPECT_EQ(st().connected, 0) << "断开 works again";
}

TEST_F(OperationEndsOnTheWindowTest, TheIrdaAdapterKeepsTheSlowPace)
{
    dlg->userMenu(ID_FAST_REFRESH);
    ASSERT_TRUE(dlg->menuItem(ID_FAST_REFRESH).checked);
    dlg->userClick(IDC_IRDA_CHECK);
    EXPECT_FALSE(dlg->menuItem(ID_FAST_REFRESH).enabled);
    dlg->userMenu(ID_FAST_REFRESH);
    EXPECT_TRUE(dlg->menuItem(ID_FAST_REFRESH).checked) << "a greyed item takes no action";
    dlg->userClick(IDC_IRDA_CHECK);
    EXPECT_TRUE(dlg->menuItem(ID_FAST_REFRESH).enabled);
}

TEST_F(OperationEndsOnTheWindowTest, TheFastRefreshChoiceIsRememberedForTheNextStart)
{
    EXPECT_FALSE(dlg->menuItem(ID_FAST_REFRESH).checked) << "standard is the default";
    dlg->userMenu(ID_FAST_REFRESH);
    EXPECT_TRUE(logged(QStringLiteral("点击【设置—快速刷新】")));
    EXPECT_TRUE(ProgramSettings::load(dlg->settingDir()).fastLiveRefresh());

    AppOptions options;
    options.exeDir = tempDir.path();
    options.backend = std::make_unique<sim::SimBackend>();
    options.portLister = std::make_unique<FixedPortLister>(QStringList{});
    CKESTRADlg second(ui, std::move(options));
    second.onInitDialog();
    EXPECT_TRUE(second.menuItem(ID_FAST_REFRESH).checked);
    EXPECT_EQ(second.engine().liveRefresh(), engine::TransactionEngine::LiveRefresh::Fast);
}

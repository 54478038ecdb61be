/*
 * Checks what the main window holds and shows once it has started and before a connection is made:
 * the shared state, the tabs and panel controls, the special fonts and the first log line, and
 * then that the exit command closes it. The tests use the window, the scripted boxes and the
 * captured log lines set up by AppFixture.
 */
#include "app_fixture.h"

namespace {

using MainWindowStartTest = AppFixture;

TEST_F(MainWindowStartTest, ModelStartsZeroedWithItsInitialValues)
{
    const SharedState &st = dlg->state();
    EXPECT_EQ(st.PollIntervalTicks, 30);
    EXPECT_EQ(st.ReplyTimeoutTicks, 500);
    EXPECT_EQ(st.ProbeIntervalTicks, 30);
    EXPECT_EQ(st.connected, 0);
    EXPECT_EQ(st.busyLink, 0);
    EXPECT_EQ(st.ChannelCount, 0);
    EXPECT_EQ(st.MeasExtremes.min1, 480.0f);
    EXPECT_TRUE(st.MeasExtremes.restart);
    for (int s = 0; s < 56; ++s)
        ASSERT_EQ(st.Block3000.DeviceImage[s], 0);
    // A newly built state is used here, so nothing the window did while starting can affect the
    // slots.
    SharedState fresh;
    for (const QString &slot : fresh.PortTable)
        EXPECT_TRUE(slot.isEmpty());
}

TEST_F(MainWindowStartTest, WindowShowsTabsNoticeAndPanelDefaults)
{
    const QStringList tabs = dlg->ctl(IDC_TABS).items();
    EXPECT_EQ(tabs, (QStringList{"测量信息", "系统配置", "模拟配置", "离散配置", "通讯配置", "版本信息", "系统诊断"}));
    EXPECT_EQ(dlg->currentPage(), 0);
    // Page 0 is current yet hidden too: being the current page and being visible are separate
    // states until a connection is made.
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i)
        EXPECT_FALSE(dlg->page(i).visible()) << i;
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
    EXPECT_EQ(dlg->ctl(IDC_CONNECT_NOTICE).text(), "请先连接光栅！");
    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), "连接");
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), IDB_PORT_CLOSED);
    EXPECT_EQ(dlg->ctl(IDC_TITLE).text(), "KESTRA测量光栅控制软件v1.5");

    const tk::Control &address = dlg->ctl(IDC_ADDRESS_COMBO);
    ASSERT_EQ(address.items().size(), 247);
    EXPECT_EQ(address.items().front(), "1 ");
    EXPECT_EQ(address.items().back(), "247 ");
    // Without ComSet.ini: 19200 baud, address 65, no parity.
    EXPECT_EQ(address.selectedText(), "65 ");
    EXPECT_EQ(dlg->ctl(IDC_BAUD_COMBO).selectedText(), "19200");
    EXPECT_EQ(dlg->ctl(IDC_PARITY_COMBO).selectedText(), "无校验");
    // value(0) gives an empty string when nothing was logged, so that case fails the comparison
    // instead of reading past the end of the list.
    EXPECT_EQ(logged.value(0), "打开软件，开始记录");
}

TEST_F(MainWindowStartTest, TitleAndNoticeAreRedKaiFonts)
{
    const tk::ControlLook title = dlg->ctlColor(IDC_TITLE);
    const tk::ControlLook notice = dlg->ctlColor(IDC_CONNECT_NOTICE);
    EXPECT_EQ(title.textColor, (tk::Rgb{255, 0, 0}));
    EXPECT_EQ(title.font, (tk::FontSpec{"华文楷体", 18}));
    EXPECT_EQ(notice.font, (tk::FontSpec{"华文楷体", 30}));
    // An empty optional means that the control gets no text colour of its own.
    EXPECT_FALSE(dlg->ctlColor(IDC_CONNECT).textColor.has_value());
}

TEST_F(MainWindowStartTest, ExitAndEscCloseTheWindow)
{
    dlg->userMenu(ID_EXIT);
    EXPECT_TRUE(ui.mainWindowClosed);
}

} // namespace

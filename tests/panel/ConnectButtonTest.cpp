/*
 * Drives the panel's connect button by scripted clicks against the simulated curtain and checks
 * what the user then sees: button text, bitmap, message boxes and log. A click takes effect at
 * once, while an answer or a time-out needs ticks, so checks made before the first tick see the
 * connect still under way. The later tests restart the window to learn what ComSet.ini carried
 * over from the clicks before, and the last ones cover the IrDA tick box, which changes the saved
 * settings too.
 */
#include "PanelFixture.h"

#include "setting/PrivateProfile.h"

#include <QFile>

namespace {

class ConnectButtonTest : public PanelFixture {
protected:
    // Reads the file itself, not the combos, so it tells what was saved rather than what is shown.
    // A missing key gives -1, which no test here expects.
    int comSetValue(const QString &key)
    {
        return PrivateProfile(comSetPath()).readInt(QStringLiteral("通信参数"), key, -1);
    }
};

TEST_F(ConnectButtonTest, ConnectShowsProgressThenDisconnectText)
{
    dlg->userClick(IDC_CONNECT);
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("连接中……"));
    // No tick has run yet: the button is locked from the click until the connect ends, so a second
    // click cannot start another.
    EXPECT_FALSE(panelCtl(IDC_CONNECT).enabled());
    EXPECT_EQ(panelCtl(IDC_LINK_BITMAP).bitmap(), IDB_PORT_OPEN);
    // The two lines must be neighbours, the click first. With neither logged, 0 is compared with
    // -1 and the check fails.
    EXPECT_EQ(logLines.indexOf(QStringLiteral("点击【连接/断开】—按钮")) + 1,
              logLines.indexOf(QStringLiteral("开始连接光栅")));

    ASSERT_TRUE(tickUntil([&] { return st().connected == 1; }));
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("断开"));
    EXPECT_TRUE(panelCtl(IDC_CONNECT).enabled());
    EXPECT_FALSE(panelCtl(IDC_CONNECT_NOTICE).visible());
    EXPECT_EQ(panelCtl(IDC_LINK_BITMAP).bitmap(), IDB_PORT_CLOSED);
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(ConnectButtonTest, DisconnectSendsNothingAndShowsTheNoticeAgain)
{
    ASSERT_TRUE(connect());
    const qsizetype framesBefore = frames().size();
    dlg->userClick(IDC_CONNECT);
    EXPECT_EQ(st().connected, 0);
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("连接"));
    EXPECT_TRUE(panelCtl(IDC_CONNECT_NOTICE).visible());
    EXPECT_FALSE(dlg->page(dlg->currentPage()).visible());
    EXPECT_TRUE(logged(QStringLiteral("断开连接")));
    // Long enough for three poll intervals of 30 ticks, so polling that outlived the disconnect
    // would show up as new frames.
    tick(100);
    EXPECT_EQ(frames().size(), framesBefore);
}

TEST_F(ConnectButtonTest, ASilentDeviceEndsInTheTimeOut)
{
    dlg->userSelect(IDC_ADDRESS_COMBO, 65); // address 66: nobody answers
    dlg->userClick(IDC_CONNECT);
    // Waits for the attempt to end, not for a connection, since none will come.
    ASSERT_TRUE(tickUntil([&] { return !st().busyConnect; }, 1000));

    EXPECT_TRUE(logged(QStringLiteral("连接超时")));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("连接"));
    EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("连接"));
    EXPECT_TRUE(panelCtl(IDC_CONNECT).enabled());
    EXPECT_EQ(st().connected, 0);
    EXPECT_TRUE(panelCtl(IDC_CONNECT_NOTICE).visible());
}

// The port is missing (listed but gone) or another program holds it.
TEST_F(ConnectButtonTest, APortThatCannotBeOpenedChangesNothing)
{
    // Index 0 is the simulated line and index 1 a name with nothing behind it; the loop picks one
    // for each kind of failure.
    restart(QStringList{line->portName(), "/dev/ttyGONE"});
    for (int busy : {0, 1}) {
        SCOPED_TRACE(busy ? "busy" : "missing");
        // Without this the second pass could find the box of the first.
        ui.clear();
        dlg->userSelect(IDC_PORT_COMBO, busy ? 0 : 1);
        line->setBusy(busy);
        dlg->userClick(IDC_CONNECT);

        const tk::ScriptedUi::Box *box = findBox(QStringLiteral("没有发现此串口或被占用"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->caption, QStringLiteral("串口打开失败"));
        EXPECT_EQ(box->icon, tk::Icon::Warning);
        EXPECT_TRUE(logged(QStringLiteral("没有发现此串口或被占用")));
        EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("连接"));
        EXPECT_TRUE(panelCtl(IDC_CONNECT).enabled());
        EXPECT_EQ(panelCtl(IDC_LINK_BITMAP).bitmap(), IDB_PORT_CLOSED);
        EXPECT_EQ(st().busyConnect, 0);
        EXPECT_EQ(st().busyLink, 0);
    }
    // Checked after both passes: a port that does not open ends the click before the connect is
    // logged as started.
    EXPECT_FALSE(logged(QStringLiteral("开始连接光栅")));
}

// Settings are saved first, whatever the click then does.
TEST_F(ConnectButtonTest, DisconnectIsRefusedWhileSamplingOrCalibrating)
{
    // Each row pairs the flag that blocks a disconnect with the box it must bring up.
    const struct {
        std::int32_t SharedState::*flag;
        const char *text;
    } cases[] = {
        {&SharedState::busyLivePoll, "自动采样中……\r\n请先停止自动采样"},
        {&SharedState::busyCalibration, "对齐校准中……\r\n请先停止对齐校准"},
    };
    ASSERT_TRUE(connect());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ui.clear();
        // The flag alone is set; no sampling or calibration has to run for the refusal.
        st().*c.flag = 1;
        // Index 2 is 38400 and index 11 is address 12, both different from the 19200 and 65 of a
        // first start, so the file shows that the refused click still saved.
        dlg->userSelect(IDC_BAUD_COMBO, 2);
        dlg->userSelect(IDC_ADDRESS_COMBO, 11);
        dlg->userClick(IDC_CONNECT);

        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("操作错误"));
        EXPECT_EQ(st().connected, 1);
        EXPECT_EQ(panelCtl(IDC_CONNECT).text(), QStringLiteral("断开"));
        EXPECT_EQ(comSetValue(QStringLiteral("波特率")), 38400);
        EXPECT_EQ(comSetValue(QStringLiteral("地址")), 12);
        // Cleared so that the next row's flag is the only reason for its refusal.
        st().*c.flag = 0;
        dlg->userSelect(IDC_BAUD_COMBO, 1);
        dlg->userSelect(IDC_ADDRESS_COMBO, 64);
    }
}

// --- ComSet.ini across starts --------------------------------------------------

TEST_F(ConnectButtonTest, AFirstStartShows19200Address65NoParity)
{
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("19200"));
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("65 "));
    EXPECT_EQ(panelCtl(IDC_PARITY_COMBO).selectedText(), QStringLiteral("无校验"));
    // Addresses run from 1 to 247, so an index is the address less one: index 64 shows "65 ", with
    // the trailing space that belongs to each item checked here.
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).items().size(), 247);
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).items().first(), QStringLiteral("1 "));
}

TEST_F(ConnectButtonTest, TheNextStartShowsWhatTheLastClickSaved)
{
    for (int addressIndex : {64, 11}) {
        dlg->userSelect(IDC_BAUD_COMBO, 2);
        dlg->userSelect(IDC_PARITY_COMBO, 1);
        dlg->userSelect(IDC_ADDRESS_COMBO, addressIndex);
        line->setBusy(true); // the click saves, even when the port will not open
        dlg->userClick(IDC_CONNECT);
        restart();
        EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).curSel(), addressIndex);
        EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("38400"));
        EXPECT_EQ(panelCtl(IDC_PARITY_COMBO).selectedText(), QStringLiteral("奇校验"));
    }
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).selectedText(), QStringLiteral("12 "));
}

TEST_F(ConnectButtonTest, AGarbledComSetStartsWithTheDefaults)
{
    QFile file(comSetPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte; without it QByteArray would
    // stop there and the file would be empty.
    file.write(QByteArray("\x00\xFF[\xB2\xA8]\n\xCC=\x81", 10));
    file.close();
    restart();
    // Indexes 1, 64 and 0 are 19200, address 65 and no parity, the same as with no file at all.
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).curSel(), 1);
    EXPECT_EQ(panelCtl(IDC_ADDRESS_COMBO).curSel(), 64);
    EXPECT_EQ(panelCtl(IDC_PARITY_COMBO).curSel(), 0);
}

// --- IrDA ------------------------------------------------------------------------

TEST_F(ConnectButtonTest, IrdaRunsAt9600AndUntickingKeepsIt)
{
    // Starts from 38400 so that the forced 9600 is a visible change.
    dlg->userSelect(IDC_BAUD_COMBO, 2);
    dlg->userSelect(IDC_PARITY_COMBO, 2);
    dlg->userClick(IDC_IRDA_CHECK);

    EXPECT_EQ(st().irdaMode, 1);
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("9600"));
    EXPECT_FALSE(panelCtl(IDC_BAUD_COMBO).enabled());
    EXPECT_FALSE(panelCtl(IDC_PARITY_COMBO).enabled());
    EXPECT_EQ(st().PollIntervalTicks, 50);
    EXPECT_EQ(st().ProbeIntervalTicks, 50);
    // Ticking saves at once, with no click on connect; the parity chosen before is kept although
    // its combo is now locked.
    EXPECT_EQ(comSetValue(QStringLiteral("波特率")), 9600);
    EXPECT_EQ(comSetValue(QStringLiteral("校验")), 2);

    // Address 4 is chosen after that save, so the 65 still in the file at the end shows that
    // unticking wrote nothing.
    dlg->userSelect(IDC_ADDRESS_COMBO, 3);
    dlg->userClick(IDC_IRDA_CHECK);
    EXPECT_EQ(st().irdaMode, 0);
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("9600"));
    EXPECT_TRUE(panelCtl(IDC_BAUD_COMBO).enabled());
    EXPECT_TRUE(panelCtl(IDC_PARITY_COMBO).enabled());
    EXPECT_EQ(st().PollIntervalTicks, 30);
    EXPECT_EQ(st().ProbeIntervalTicks, 30);
    EXPECT_EQ(comSetValue(QStringLiteral("地址")), 65); // unticking saves nothing
}

TEST_F(ConnectButtonTest, IrdaStateIsNotKeptAcrossStarts)
{
    dlg->userClick(IDC_IRDA_CHECK);
    restart();
    EXPECT_EQ(panelCtl(IDC_IRDA_CHECK).check(), 0);
    EXPECT_EQ(st().irdaMode, 0);
    EXPECT_TRUE(panelCtl(IDC_BAUD_COMBO).enabled());
    // The mode is forgotten, but the 9600 it forced was saved when the box was ticked and so comes
    // back.
    EXPECT_EQ(panelCtl(IDC_BAUD_COMBO).selectedText(), QStringLiteral("9600"));
}

} // namespace

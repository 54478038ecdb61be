// Connecting and the menu command "读取所有参数": all seven blocks, one per
// poll slot, and the completion of both sequences.

#include "support/KestraFixture.h"

namespace {

// Tests start disconnected, so the frames and log lines of connecting can be checked themselves.
class ReadAllTest : public KestraFixture {
protected:
    QList<int> startsOnLine() const
    {
        QList<int> starts;
        for (const QByteArray &f : frames())
            starts.append((std::uint8_t(f[2]) << 8) | std::uint8_t(f[3]));
        return starts;
    }
    void readAll() { dlg->userMenu(ID_READ_ALL); }

    // The order is that of the poll slots, not of the addresses: 0x3200 comes before 0x3100, and
    // 0x4100 before 0x4000.
    const QList<int> kAllBlocksInOrder{0x3000, 0x3200, 0x3100, 0x4100, 0x4000, 0x4200, 0x4300};
};

} // namespace

TEST_F(ReadAllTest, ConnectingReadsEveryBlockAndShowsTheCurrentPage)
{
    ASSERT_TRUE(connect());

    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder);
    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), QStringLiteral("断开"));
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT).enabled());
    EXPECT_FALSE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
    EXPECT_TRUE(dlg->page(dlg->currentPage()).visible());
    // Being connected does not mean holding the port: it is closed again once the seven blocks are
    // in, and the next operation reopens it.
    EXPECT_FALSE(dlg->port().isOpen());
    EXPECT_EQ(dlg->ctl(IDC_LINK_BITMAP).bitmap(), int(IDB_PORT_CLOSED));
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_TRUE(logged(QStringLiteral("开始连接光栅")));
    EXPECT_TRUE(logged(QStringLiteral("光栅连接成功")));
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_EQ(st().Block4300.dev(0x4306), 0x0702);
    // With both images equal after connecting, there are no unsaved edits to begin with.
    EXPECT_EQ(st().Block3000.EditImage, st().Block3000.DeviceImage);
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReadAllTest, AConnectWhoseLastReplyIsLostCompletesOnTheRetry)
{
    // Connecting sends seven reads, so dropping every seventh reply loses just the one for 0x4300.
    // The retry is the eighth frame and gets through.
    curtain().faults().drop.everyNth = 7;
    ASSERT_TRUE(connect());
    // Only the block that is missing is asked for again; the six already received are not.
    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder + QList<int>{0x4300});
}

// Without a connection the command is logged and answered with a warning, but no sequence starts
// and the port stays closed.
TEST_F(ReadAllTest, ReadAllNeedsAConnection)
{
    readAll();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, QStringLiteral("请先连接光栅"));
    EXPECT_EQ(ui.boxes[0].caption, QString());
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Warning);
    EXPECT_TRUE(logged(QStringLiteral("点击【文件—读取所有参数】")));
    EXPECT_TRUE(logged(QStringLiteral("请先连接光栅")));
    EXPECT_EQ(st().busyReadAll, 0);
    EXPECT_FALSE(dlg->port().isOpen());
}

TEST_F(ReadAllTest, ReadAllReplacesUnsavedEditsWithTheDevicesValues)
{
    ASSERT_TRUE(connect());
    line->clearWrittenFrames();
    // Changed in the curtain after connecting, so the new value can reach the DeviceImage only
    // through a fresh read.
    curtain().setRegister(0x3003, 0x0302);
    // Flipping a bit makes the entry differ from the device's value whatever that is, so the
    // equality checked at the end cannot hold unless the edits were overwritten. Index 30 is
    // register 0x301E.
    st().Block3000.EditImage[0] ^= 0x0100;
    st().Block3000.EditImage[30] ^= 0x0001;
    readAll();
    // No tick has run yet: the menu command opens the port itself.
    EXPECT_TRUE(dlg->port().isOpen());
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }));

    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder);
    EXPECT_TRUE(logged(QStringLiteral("读取所有参数")));
    EXPECT_TRUE(logged(QStringLiteral("读取所有参数成功")));
    EXPECT_EQ(st().Block3000.dev(0x3003), 0x0302);
    EXPECT_EQ(st().Block3000.EditImage, st().Block3000.DeviceImage);
    EXPECT_FALSE(dlg->port().isOpen());
    EXPECT_TRUE(dlg->page(dlg->currentPage()).visible());
}

TEST_F(ReadAllTest, ReadAllFromAnAbsentDeviceTimesOutAndStaysConnected)
{
    ASSERT_TRUE(connect());
    // Silenced only after connecting, so the time-out falls in the read and not in the connect.
    curtain().faults().silent = true;
    readAll();
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }, 600));

    EXPECT_TRUE(logged(QStringLiteral("读取所有参数超时")));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("通讯超时\r\n请检查通讯参数设置")});
    // A read that times out gives up the operation but keeps the connection, unlike the time-out
    // while connecting in the next test.
    EXPECT_EQ(st().connected, 1);
    EXPECT_TRUE(dlg->page(dlg->currentPage()).visible());
    EXPECT_FALSE(dlg->port().isOpen());
}

// A connect that times out must leave the dialog ready for another try: button text back, button
// enabled and notice showing.
TEST_F(ReadAllTest, AConnectToAnAbsentDeviceTimesOut)
{
    curtain().faults().silent = true;
    EXPECT_FALSE(connect());

    EXPECT_TRUE(logged(QStringLiteral("连接超时")));
    EXPECT_EQ(st().connected, 0);
    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), QStringLiteral("连接"));
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT).enabled());
    EXPECT_TRUE(dlg->ctl(IDC_CONNECT_NOTICE).visible());
}

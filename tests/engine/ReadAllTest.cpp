// Connecting and the menu command "读取所有参数": all seven blocks, one per
// poll slot, and the completion of both sequences.

#include "support/SessionFixture.h"

namespace {

// Connecting is left to the tests, since some need the state before it or a fault set first.
class ReadAllTest : public SessionFixture {
protected:
    void readAll() { engine().onReadAll(); }

    // Not ascending: 0x3200 comes before 0x3100, and 0x4100 before 0x4000. Connecting and reading
    // everything must both follow this order exactly, as the lists are compared element by
    // element.
    const QList<int> kAllBlocksInOrder{0x3000, 0x3200, 0x3100, 0x4100, 0x4000, 0x4200, 0x4300};
};

} // namespace

// The window shows its current page on the completed connect.
TEST_F(ReadAllTest, ConnectingReadsEveryBlockAndCompletes)
{
    ASSERT_TRUE(connect());

    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder);
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::Completed);
    // The port is open only while a sequence runs; being connected is a state of its own, which
    // outlasts it.
    EXPECT_FALSE(port().isOpen());
    EXPECT_FALSE(frontEnd.linkShownOpen);
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_TRUE(logged(QStringLiteral("开始连接光栅")));
    EXPECT_TRUE(logged(QStringLiteral("光栅连接成功")));
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_EQ(st().Block4300.dev(0x4306), 0x0702);
    EXPECT_EQ(st().Block3000.EditImage, st().Block3000.DeviceImage);
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(ReadAllTest, AConnectWhoseLastReplyIsLostCompletesOnTheRetry)
{
    // Dropping each seventh reply lets six blocks through and loses that of 0x4300. The repeated
    // request is the eighth, so its reply passes, and eight starts are expected in all.
    curtain().faults().drop.everyNth = 7;
    ASSERT_TRUE(connect());
    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder + QList<int>{0x4300});
}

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
    EXPECT_FALSE(port().isOpen());
}

TEST_F(ReadAllTest, ReadAllReplacesUnsavedEditsWithTheDevicesValues)
{
    ASSERT_TRUE(connect());
    line->clearWrittenFrames();
    // Changed on the curtain after the connect, so DeviceImage is out of date and only a fresh
    // read can show 0x0302.
    curtain().setRegister(0x3003, 0x0302);
    // Index 0 is register 0x3000 and index 30 is 0x301E. XOR makes sure that both really differ
    // from the values just read.
    st().Block3000.EditImage[0] ^= 0x0100;
    st().Block3000.EditImage[30] ^= 0x0001;
    readAll();
    EXPECT_TRUE(port().isOpen());
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }));

    EXPECT_EQ(startsOnLine(), kAllBlocksInOrder);
    EXPECT_TRUE(logged(QStringLiteral("读取所有参数")));
    EXPECT_TRUE(logged(QStringLiteral("读取所有参数成功")));
    EXPECT_EQ(st().Block3000.dev(0x3003), 0x0302);
    EXPECT_EQ(st().Block3000.EditImage, st().Block3000.DeviceImage);
    EXPECT_FALSE(port().isOpen());
    EXPECT_EQ(frontEnd.endingOf(engine::Op::ReadAll), engine::Ending::Completed);
}

TEST_F(ReadAllTest, ReadAllFromAnAbsentDeviceTimesOutAndStaysConnected)
{
    ASSERT_TRUE(connect());
    // Set after connecting, so only the second sequence times out; `connected` stays 1, whereas a
    // connect that times out leaves it 0.
    curtain().faults().silent = true;
    readAll();
    ASSERT_TRUE(tickUntil([&] { return !st().busyReadAll; }, 600));

    EXPECT_TRUE(logged(QStringLiteral("读取所有参数超时")));
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("通讯超时\r\n请检查通讯参数设置")});
    EXPECT_EQ(st().connected, 1);
    EXPECT_EQ(frontEnd.endingOf(engine::Op::ReadAll), engine::Ending::TimedOut);
    EXPECT_FALSE(port().isOpen());
}

TEST_F(ReadAllTest, AConnectToAnAbsentDeviceTimesOut)
{
    curtain().faults().silent = true;
    EXPECT_FALSE(connect());

    EXPECT_TRUE(logged(QStringLiteral("连接超时")));
    EXPECT_EQ(st().connected, 0);
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::TimedOut);
}

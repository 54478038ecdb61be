// The tick against the simulated curtain: the read dispatcher's order, live
// polling, retries, and the reply time-out with its whole table.

#include "support/SessionFixture.h"

namespace {

class EngineTest : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        ASSERT_TRUE(engine().OpenLink());
        ASSERT_TRUE(frontEnd.linkShownOpen);
        st().busyLink = 1;
    }
};

} // namespace

TEST_F(EngineTest, LivePollingAlternatesBlock4000AndBlock4100)
{
    st().busyLivePoll = 1;
    tick(6 * 31);

    EXPECT_EQ(startsOnLine(), (QList<int>{0x4000, 0x4100, 0x4000, 0x4100, 0x4000, 0x4100}));
    EXPECT_EQ(st().ChannelCount, 480);
    EXPECT_EQ(st().gotBlock4000, 1);
}

TEST_F(EngineTest, ALostReplyIsAskedForAgainInTheNextSlot)
{
    // The curtain decides when the request reaches it: the first reply is
    // lost, the second, asked for one slot later, comes.
    curtain().faults().drop.everyNth = 1;
    st().reqBlock4200Read = 1;
    ASSERT_TRUE(tickUntil([&] { return frames().size() == 2; }, 31 + 31));
    curtain().faults().drop.everyNth = 0;
    ASSERT_TRUE(tickUntil([&] { return st().reqBlock4200Read == 0; }, 31));

    EXPECT_EQ(startsOnLine(), (QList<int>{0x4200, 0x4200}));
    EXPECT_EQ(st().Block4200.dev(0x4206), 0x0A03);
}

TEST_F(EngineTest, TheTimeOutFiresWhenWaitReplyPassesTheLimit)
{
    curtain().faults().silent = true;
    st().reqBlock3000Read = 1;
    tick(st().ReplyTimeoutTicks);
    EXPECT_TRUE(ui.boxes.empty());
    tick(1);
    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("通讯超时\r\n请检查通讯参数设置")});
    EXPECT_EQ(ui.boxes.back().caption, QStringLiteral("连接"));
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_EQ(st().reqBlock3000Read, 0);
    EXPECT_FALSE(port().isOpen());
    EXPECT_FALSE(frontEnd.linkShownOpen);
}

// Every busy operation at once: each ends with its own log line, and its own
// box where it has one, in the table's order; the common box comes last.
TEST_F(EngineTest, TheTimeOutEndsEveryBusyOperationInOrder)
{
    curtain().faults().silent = true;
    for (std::int32_t SharedState::*busy :
         {&SharedState::busyConnect, &SharedState::busyReadAll, &SharedState::busySampling, &SharedState::busyMaskApply,
          &SharedState::busyCalibration, &SharedState::busyDiagRead, &SharedState::busyVersionRead,
          &SharedState::busyCommRead, &SharedState::busyCommWrite, &SharedState::busySystemRead,
          &SharedState::busySystemWrite, &SharedState::busyAnalogRead, &SharedState::busyAnalogWrite,
          &SharedState::busyDiscreteRead, &SharedState::busyDiscreteWrite, &SharedState::busyWriteAll})
        st().*busy = 1;
    st().busyLivePoll = st().inCalibrationMode = 1;
    // Stages that have not advanced yet, so that no operation starts meanwhile.
    st().stageSystemWrite = st().stageAnalogWrite = st().stageDiscreteWrite = st().stageWriteAll = WriteStage(7);
    st().reqSystemWrite = st().reqAnalogWrite = st().reqDiscreteWrite = st().reqWriteAll = 1;
    st().waitReply = st().ReplyTimeoutTicks;
    pages().page1().ctl(1007).setText(QStringLiteral("停止采样"));
    for (int id : {1007, 1019, 1020, 1021, 1022, 1023})
        pages().page1().ctl(id).setEnabled(false);
    pages().page2().ctl(1572).setEnabled(false);
    pages().page2().ctl(1573).setText(QStringLiteral("下载中……"));
    pages().page2().ctl(1573).setEnabled(false);
    logLines.clear();
    tick(1);

    // Each box is logged as it opens, after the operations' own lines.
    const QStringList boxLines = logLines.mid(logLines.size() - 7);
    logLines = logLines.mid(0, logLines.size() - 7);
    EXPECT_EQ(boxLines, (QStringList{"屏蔽设置超时，请重新设置屏蔽值", "参数设置超时，请重新下载参数",
                                     "参数设置超时，请重新下载参数", "参数设置超时，请重新下载参数",
                                     "参数设置超时，请重新下载参数", "写入失败，请重新导入参数并写入",
                                     "通讯超时，请检查通讯参数设置"}));
    EXPECT_EQ(logLines, (QStringList{
                            "连接超时",
                            "读取所有参数超时",
                            "连接超时",
                            "写屏蔽超时",
                            "对齐校准超时",
                            "【系统诊断】读参数超时",
                            "【版本信息】读参数超时",
                            "【通讯配置】读参数超时",
                            "【通讯配置】写参数超时",
                            "【系统配置】读参数超时",
                            "【系统配置】写参数超时",
                            "【模拟配置】读参数超时",
                            "【模拟配置】写参数超时",
                            "【离散配置】读参数超时",
                            "【离散配置】写参数超时",
                            "写入所有参数超时",
                        }));
    const QString download = QStringLiteral("参数设置超时\r\n请重新下载参数");
    EXPECT_EQ(boxTexts(), (QStringList{"屏蔽设置超时\r\n请重新设置屏蔽值", download, download, download, download,
                                       "写入失败\r\n请重新导入参数并写入", "通讯超时\r\n请检查通讯参数设置"}));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("屏蔽设置"));
    EXPECT_EQ(ui.boxes[1].caption, QStringLiteral("下载参数"));
    EXPECT_EQ(ui.boxes[5].caption, QStringLiteral("写入所有参数"));
    EXPECT_EQ(ui.boxes[5].icon, tk::Icon::Error);
    EXPECT_EQ(ui.boxes[6].icon, tk::Icon::Warning);

    // Flags, buttons and the stages left as they were.
    for (std::int32_t v : {st().busyConnect, st().busySampling, st().busySystemWrite, st().busyWriteAll,
                           st().reqSystemWrite, st().reqWriteAll, st().reqMaskApply, st().reqCalibration,
                           st().busyLivePoll, st().inCalibrationMode, st().reqCommWrite})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(st().stageSystemWrite, WriteStage(7));
    EXPECT_EQ(frontEnd.endingOf(engine::Op::Connect), engine::Ending::TimedOut);
    EXPECT_EQ(pages().page1().ctl(1007).text(), QStringLiteral("开始采样"));
    EXPECT_EQ(pages().page1().ctl(1019).text(), QStringLiteral("对齐校准"));
    EXPECT_EQ(pages().page1().ctl(1022).text(), QStringLiteral("应用屏蔽"));
    for (int id : {1007, 1019, 1020, 1021, 1022, 1023})
        EXPECT_TRUE(pages().page1().ctl(id).enabled()) << id;
    EXPECT_TRUE(pages().page2().ctl(1572).enabled());
    EXPECT_EQ(pages().page2().ctl(1573).text(), QStringLiteral("写参数"));
    EXPECT_TRUE(pages().page2().ctl(1573).enabled());
    EXPECT_EQ(pages().page5().ctl(1571).text(), QStringLiteral("写参数"));
}

// Ticks keep coming while the time-out's boxes are open; they must not time
// out again nor show anything more.
TEST_F(EngineTest, TicksDuringTheTimeOutBoxesDoNothingMore)
{
    curtain().faults().silent = true;
    st().busySystemWrite = st().reqSystemWrite = 1;
    st().stageSystemWrite = WriteStage::AwaitAcknowledgement;
    ui.duringBox = [this](const tk::ScriptedUi::Box &) { tick(50); };
    st().waitReply = st().ReplyTimeoutTicks;
    tick(1);

    EXPECT_EQ(boxTexts(), (QStringList{"参数设置超时\r\n请重新下载参数", "通讯超时\r\n请检查通讯参数设置"}));
    EXPECT_TRUE(frames().isEmpty());
}

// An adapter pulled out mid-operation: the kit reports it, releases the port
// and the operation ends by the reply time-out.
TEST_F(EngineTest, AnUnpluggedAdapterEndsTheOperationByTheTimeOut)
{
    st().reqBlock3000Read = 1;
    ASSERT_TRUE(tickUntil([&] { return frames().size() == 1; }, 40));
    line->unplug();

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("COM WaitCommEvent Error"));
    EXPECT_FALSE(line->isOpen());
    ASSERT_TRUE(tickUntil([&] { return st().busyLink == 0; }, 600));
    // The time-out's box, then what happened to the port.
    const QStringList texts = boxTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[texts.size() - 2], QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
    EXPECT_TRUE(texts.last().contains(QStringLiteral("已断开"))) << texts.last().toStdString();
    EXPECT_EQ(frames().size(), 1) << "nothing is sent on a broken line";
}

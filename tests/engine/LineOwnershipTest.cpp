// One operation on the line at a time, and replies that never land in the
// wrong block: commands refused while another holds the line, operations
// that end without closing a line another still needs, slow curtains, and
// the order of boxes against the state they describe.

#include "pages/config/_5CommConfig.h"
#include "paramfile/LoadParameter.h"
#include "support/SessionFixture.h"

#include <functional>

namespace {

const QString kBusyCaption = QStringLiteral("通讯忙");
const QString kSamplingBusy = QStringLiteral("正在自动采样……\r\n请等待其结束后再试");

constexpr int kSamplingButton = 1007;
constexpr int kDiagnosticsPage = 6;
constexpr int kDiagnosticsRead = 1557;

class LineOwnershipTest : public SessionFixture {
protected:
    // Connects and starts sampling; true once it polls live.
    bool sampleLive()
    {
        if (!connect())
            return false;
        pages().page1().userClick(kSamplingButton);
        return tickUntil([this] { return st().busyLivePoll == 1; });
    }

    int framesOf(int function, int start) const
    {
        int n = 0;
        for (const QByteArray &f : frames())
            n += std::uint8_t(f[1]) == function && ((std::uint8_t(f[2]) << 8) | std::uint8_t(f[3])) == start;
        return n;
    }

    // Sampling goes on: live reads keep going out and nothing timed out.
    void expectSamplingGoesOn()
    {
        const int before = int(frames().size());
        tick(10 * 31);
        EXPECT_GE(int(frames().size()) - before, 8);
        EXPECT_EQ(st().busyLivePoll, 1);
        EXPECT_TRUE(port().isOpen());
        EXPECT_FALSE(boxTexts().contains(QStringLiteral("通讯超时\r\n请检查通讯参数设置")));
    }

    void expectRefusedForSampling()
    {
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_EQ(ui.boxes.back().text, kSamplingBusy);
        EXPECT_EQ(ui.boxes.back().caption, kBusyCaption);
        EXPECT_EQ(ui.boxes.back().icon, tk::Icon::Warning);
    }
};

} // namespace

// 读取所有参数 while sampling: refused, nothing of it sent.
TEST_F(LineOwnershipTest, ReadAllWhileSamplingIsRefused)
{
    ASSERT_TRUE(sampleLive());
    line->clearWrittenFrames();
    engine().onReadAll();

    expectRefusedForSampling();
    EXPECT_EQ(st().busyReadAll, 0);
    expectSamplingGoesOn();
    for (int start : {0x3000, 0x3100, 0x3200, 0x4200, 0x4300})
        EXPECT_EQ(framesOf(0x03 + (start >= 0x4000), start), 0) << std::hex << start;
}

// Importing while sampling keeps the imported values, but the download waits
// for nothing: it is refused and nothing is written.
TEST_F(LineOwnershipTest, ImportAndDownloadWhileSamplingIsRefused)
{
    ASSERT_TRUE(connect());
    session->parameterFile().onSave();
    pages().page1().userClick(kSamplingButton);
    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    line->clearWrittenFrames();
    ui.modalResults = {LoadParameter::kImportAndDownload};
    session->parameterFile().onImport();

    expectRefusedForSampling();
    EXPECT_EQ(st().busyWriteAll, 0);
    expectSamplingGoesOn();
    EXPECT_EQ(framesOf(0x10, 0x3000), 0);
}

// The lock-up: a page read pressed in the first moments of sampling, before
// its live polling began, used to end by closing the port sampling needed.
TEST_F(LineOwnershipTest, APageReadDuringTheStartOfSamplingIsRefused)
{
    ASSERT_TRUE(connect());
    pages().page1().userClick(kSamplingButton);
    tick(20);
    ASSERT_EQ(st().busyLivePoll, 0) << "still in its first reads";
    showPage(kDiagnosticsPage);
    pages().page7().userClick(kDiagnosticsRead);

    expectRefusedForSampling();
    EXPECT_EQ(st().busyDiagRead, 0);
    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    tick(5000); // forty seconds
    expectSamplingGoesOn();

    pages().page1().userClick(kSamplingButton);
    ASSERT_TRUE(tickUntil([this] { return st().busySampling == 0; }));
    EXPECT_FALSE(port().isOpen());
    // 断开 is refused only while sampling or calibrating.
    EXPECT_EQ(st().busyLivePoll, 0) << "断开 works again";
    EXPECT_EQ(st().busyCalibration, 0) << "断开 works again";
}

// The rule holds for every command that needs the line; what the system
// refuses by its own rules (not connected) keeps its own text first.
TEST_F(LineOwnershipTest, EveryCommandNamesTheOperationThatHoldsTheLine)
{
    ASSERT_TRUE(connect());
    st().busyWriteAll = 1; // a download that is running
    ui.clear();

    pages().page2().userClick(1572); // system read
    pages().page5().userClick(1571); // serial settings write
    pages().page6().userClick(1008); // version read
    pages().page1().userClick(kSamplingButton);
    pages().page1().userClick(1022); // apply the mask
    pages().page1().userClick(1019); // calibration, before its question

    const QString busy = QStringLiteral("正在写入所有参数……\r\n请等待其结束后再试");
    EXPECT_EQ(boxTexts(), QStringList(6, busy));
    for (std::int32_t v : {st().reqSystemRead, st().reqCommWrite, st().reqVersionRead, st().reqSampling,
                           st().reqMaskApply, st().reqCalibration})
        EXPECT_EQ(v, 0);
    EXPECT_TRUE(logged(QStringLiteral("正在写入所有参数，请等待其结束后再试")));
}

// A write the curtain refuses ends at once, with the refusal named, instead
// of a time-out box four seconds later.
TEST_F(LineOwnershipTest, ARefusedWriteEndsAtOnceWithTheRefusal)
{
    ASSERT_TRUE(connect());
    curtain().faults().refuseWrites = true;
    ui.clear();
    pages().page2().userClick(1573);
    ASSERT_TRUE(tickUntil([this] { return st().busySystemWrite == 0; }, 100));

    EXPECT_EQ(boxTexts(), QStringList{QStringLiteral("光栅拒绝写入\r\n04-写寄存器错误")});
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("系统设置"));
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
    EXPECT_TRUE(logged(QStringLiteral("光栅拒绝写入：04-写寄存器错误")));
    EXPECT_EQ(pages().page2().ctl(1573).text(), QStringLiteral("写参数"));
    EXPECT_TRUE(pages().page2().ctl(1573).enabled());
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_FALSE(port().isOpen());
    tick(600);
    EXPECT_EQ(ui.boxes.size(), 1u) << "no time-out follows";
}

// A write the port cannot take: the kit's box opens after the write has set
// its stage and armed the time-out, and only what went out is logged as sent.
TEST_F(LineOwnershipTest, AFailedWriteIsLoggedAndBoxedAfterTheStateIsSet)
{
    ASSERT_TRUE(connect());
    std::optional<WriteStage> stageAtBox;
    int busyLinkAtBox = -1;
    ui.duringBox = [&](const tk::ScriptedUi::Box &box) {
        if (box.caption == QStringLiteral("COM WriteFile Error")) {
            stageAtBox = st().stageSystemWrite;
            busyLinkAtBox = st().busyLink;
        }
    };
    const qint64 sentBefore = st().TxFrameCount;
    logLines.clear();
    pages().page2().userClick(1573);
    line->setWriteFails(true);
    ASSERT_TRUE(tickUntil([this] { return !ui.boxes.empty(); }, 40));

    EXPECT_EQ(stageAtBox, WriteStage::AwaitAcknowledgement);
    EXPECT_EQ(busyLinkAtBox, 1);
    EXPECT_EQ(st().TxFrameCount, sentBefore);
    EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("发送数据失败:41 10 30 00 "));
    }));
    EXPECT_FALSE(std::any_of(logLines.begin(), logLines.end(), [](const QString &l) {
        return l.startsWith(QStringLiteral("发送数据")) && l[4] != u'失';
    }));
    ASSERT_TRUE(tickUntil([this] { return st().busySystemWrite == 0; }, 600));
    EXPECT_EQ(boxTexts().last(), QStringLiteral("通讯超时\r\n请检查通讯参数设置"));
}

// Every box is in the daily log by the time it opens, once: a refusal that
// was never logged, the kit's own boxes, the time-out, and the outcome of a
// write whose caller logs its text itself.
TEST_F(LineOwnershipTest, EveryBoxIsLoggedAsItOpensAndOnlyOnce)
{
    struct Case {
        const char *name;
        std::function<void()> action;
    };
    const Case cases[] = {
        {"read all, disconnected", [&] { engine().onReadAll(); }},
        {"sampling, disconnected", [&] { pages().page1().userClick(kSamplingButton); }},
        {"page read, disconnected", [&] { pages().page2().userClick(1572); }},
        {"port held elsewhere",
         [&] {
             line->setBusy(true);
             EXPECT_EQ(session->startConnect(), CurtainSession::ConnectStart::PortNotOpened);
             line->setBusy(false);
         }},
        {"system write",
         [&] {
             if (!st().connected) {
                 ASSERT_TRUE(connect());
             }
             st().Block3000.edit(0x3000) = 2;
             pages().page2().userClick(1573);
             ASSERT_TRUE(tickUntil([this] { return st().busySystemWrite == 0; }, 400));
         }},
        {"time-out",
         [&] {
             if (!st().connected) {
                 ASSERT_TRUE(connect());
             }
             curtain().faults().silent = true;
             pages().page2().userClick(1572);
             ASSERT_TRUE(tickUntil([this] { return st().busySystemRead == 0; }, 700));
             curtain().faults().silent = false;
         }},
    };
    QStringList lastLineAtBox;
    ui.duringBox = [&](const tk::ScriptedUi::Box &) { lastLineAtBox << logLines.value(logLines.size() - 1); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ui.clear();
        lastLineAtBox.clear();
        logLines.clear();
        c.action();

        ASSERT_FALSE(ui.boxes.empty());
        QStringList shown;
        for (const tk::ScriptedUi::Box &box : ui.boxes)
            shown << QString(box.text).replace(QStringLiteral("\r\n"), QStringLiteral("，"));
        EXPECT_EQ(lastLineAtBox, shown);
        for (qsizetype i = 1; i < logLines.size(); ++i)
            EXPECT_NE(logLines[i], logLines[i - 1]) << logLines[i].toStdString();
    }
}

// The curtain took the new serial settings and then did not answer at them:
// the box says where it may now be instead of asking for a new download.
TEST_F(LineOwnershipTest, ACommWriteTakenButUnansweredSaysWhereTheCurtainMayBe)
{
    using P = pages::_5CommConfig;
    ASSERT_TRUE(connect());
    showPage(4);
    P &page = pages().page5();
    page.userEdit(P::IDC_ADDRESS, QStringLiteral("66"));
    page.userSelect(P::IDC_PARITY, 2);
    page.userClick(P::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return st().stageCommWrite == CommWriteStage::AwaitReadBack; }, 400));
    curtain().faults().silent = true;
    ASSERT_TRUE(tickUntil([this] { return st().busyCommWrite == 0; }, 700));

    EXPECT_EQ(boxTexts(), (QStringList{"光栅已接受新的通讯参数，但在新参数下没有应答\r\n"
                                       "光栅现在可能已在新参数下：地址 66，波特率 19200，偶校验\r\n"
                                       "请以这些参数重新连接；仍无应答时，请用【自动寻址】寻找光栅",
                                       "通讯超时\r\n请检查通讯参数设置"}));
    EXPECT_TRUE(logged(QStringLiteral("【通讯配置】写参数超时")));
}

// Ticks run under the time-out's boxes. Every operation it ends has let go
// of its flags before the first box, so an acknowledgement that was already
// in does not carry a timed-out write on to its read-back and a result box.
TEST_F(LineOwnershipTest, TheTimeOutClearsEveryFlagBeforeItsFirstBox)
{
    ASSERT_TRUE(engine().OpenLink());
    st().busyMaskApply = st().reqMaskApply = 1;
    st().busySystemWrite = st().reqSystemWrite = 1;
    st().stageSystemWrite = WriteStage::AwaitAcknowledgement;
    st().gotWriteAck = 1;
    st().busyLink = 1;
    st().waitReply = st().ReplyTimeoutTicks;
    ui.duringBox = [this](const tk::ScriptedUi::Box &) { tick(40); };
    tick(1);

    EXPECT_EQ(boxTexts(), (QStringList{"屏蔽设置超时\r\n请重新设置屏蔽值", "参数设置超时\r\n请重新下载参数",
                                       "通讯超时\r\n请检查通讯参数设置"}));
    EXPECT_EQ(framesOf(0x03, 0x3000), 0);
}

namespace {

// A slow curtain: its replies come later than a poll slot lasts.
struct SlowCurtain {
    const char *name;
    int baudRate;
    int baudIndex;
    int responseDelayMs;
};

class SlowCurtainTest : public LineOwnershipTest, public testing::WithParamInterface<SlowCurtain> {
protected:
    sim::CurtainSettings curtainSettings() const override
    {
        sim::CurtainSettings s;
        s.baudRate = GetParam().baudRate;
        s.responseDelayMs = GetParam().responseDelayMs;
        return s;
    }

    // Every block image that holds still equals what the curtain holds.
    void expectImagesMatchTheCurtain()
    {
        struct Block {
            sim::RegisterKind kind;
            int start;
            const std::int32_t *image;
            int count;
        } blocks[] = {
            {sim::RegisterKind::Holding, 0x3000, st().Block3000.DeviceImage.data(), Block3000Type::count},
            {sim::RegisterKind::Holding, 0x3100, st().Block3100.DeviceImage.data(), Block3100Type::count},
            {sim::RegisterKind::Holding, 0x3200, st().Block3200.DeviceImage.data(), Block3200Type::count},
            {sim::RegisterKind::Input, 0x4200, st().Block4200.DeviceImage.data(), Block4200Type::count},
            {sim::RegisterKind::Input, 0x4300, st().Block4300.DeviceImage.data(), Block4300Type::count},
        };
        for (const Block &b : blocks) {
            QList<quint16> values;
            ASSERT_EQ(curtain().read(b.kind, b.start, b.count, &values), 0);
            for (int i = 0; i < b.count; ++i)
                EXPECT_EQ(b.image[i], values[i]) << std::hex << b.start + i;
        }
    }
};

} // namespace

// Late replies are dropped or taken as the answer to their own block asked
// again; none is ever stored into another block.
TEST_P(SlowCurtainTest, NoReplyIsStoredIntoAnotherBlock)
{
    lineChoice().chooseBaudIndex(GetParam().baudIndex);
    ASSERT_TRUE(connect()) << logLines.join(QLatin1Char('\n')).toStdString();
    expectImagesMatchTheCurtain();

    pages().page1().userClick(kSamplingButton);
    ASSERT_TRUE(tickUntil([this] { return st().busyLivePoll == 1; }));
    for (int i = 0; i < 17 * 125; ++i) {
        tick();
        ASSERT_EQ(st().Block4000.dev(0x4002), 480) << "tick " << i;
        ASSERT_EQ(st().Block4000.dev(0x4009), 10) << "tick " << i;
    }
    EXPECT_FALSE(boxTexts().contains(QStringLiteral("通讯超时\r\n请检查通讯参数设置")));
    expectImagesMatchTheCurtain();
    EXPECT_GT(st().RxFrameCount, 20);
}

INSTANTIATE_TEST_SUITE_P(Table, SlowCurtainTest,
                         testing::Values(SlowCurtain{"late_at_9600", 9600, 0, 70},
                                         SlowCurtain{"later_than_a_slot_at_19200", 19200, 1, 300}),
                         [](const testing::TestParamInfo<SlowCurtain> &info) { return std::string(info.param.name); });

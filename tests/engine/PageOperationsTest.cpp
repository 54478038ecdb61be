// The engine side of the page operations against the simulated curtain:
// the six page reads and the four verified writes of Block3000. The flags
// are set here as the pages' buttons set them.

#include "engine/WriteOperation.h"
#include "link/SerialAdvice.h"
#include "support/SessionFixture.h"
#include "toolkit/Translation.h"

#include <functional>

namespace {

// The kit's box for the simulated port held by another program: the cause in
// this system's words, then what to do.
QString heldPortBox()
{
    const QString port = QStringLiteral("ttySIM0");
    return CSerialPort::openFailureText(port, serial::SerialBackend::OpenResult::AccessDenied,
                                        QStringLiteral("Permission denied")) +
           QStringLiteral("\r\n") + SerialAdvice::forFailedOpen(port, serial::SerialBackend::OpenResult::AccessDenied);
}

using S = SharedState;

// Tests built on this start from a finished connect with its frames and log lines cleared, so what
// they check on the line and in the log comes from the page operation alone.
class PageOperationsTest : public SessionFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because connect() needs the session it prepares. A failed
        // connect is a fatal failure in SetUp, so googletest skips the test body.
        SessionFixture::SetUp();
        ASSERT_TRUE(connect());
        line->clearWrittenFrames();
        logLines.clear();
    }

    // Index of the first log line equal to each text, in the order given;
    // true when they appear in that order.
    bool loggedInOrder(const QStringList &texts) const
    {
        // `from` is where the next search starts. With the log a, x, b and the texts a, b it goes
        // 0, 1, 3: other lines may lie between, and an empty list gives true.
        qsizetype from = 0;
        for (const QString &t : texts) {
            from = logLines.indexOf(t, from);
            if (from < 0)
                return false;
            // Stepping past the match makes a text listed twice need two log lines; without it one
            // line would count for both.
            ++from;
        }
        return true;
    }
};

// The flags are pointers to members of the shared state, so one loop can drive each page's read.
struct ReadCase {
    const char *name;
    std::int32_t S::*request;
    std::int32_t S::*busy;
    int pageIndex;
    int button;
    const char *startLog;
    QList<int> blocks;
};

// System, analog and discrete fetch the same block 0x3000 and are told apart by their flags,
// button and start log; diagnostics and version need two blocks each.
const ReadCase kReads[] = {
    {"diagnostics", &S::reqDiagRead, &S::busyDiagRead, 6, 1557, "读取【系统诊断】参数", {0x3000, 0x4000}},
    {"version", &S::reqVersionRead, &S::busyVersionRead, 5, 1008, "读取【版本信息】参数", {0x4200, 0x4300}},
    {"comm", &S::reqCommRead, &S::busyCommRead, 4, 1570, "读取【通讯配置】参数", {0x3100}},
    {"system", &S::reqSystemRead, &S::busySystemRead, 1, 1572, "读取【系统配置】参数", {0x3000}},
    {"analog", &S::reqAnalogRead, &S::busyAnalogRead, 2, 1582, "读取【模拟配置】参数", {0x3000}},
    {"discrete", &S::reqDiscreteRead, &S::busyDiscreteRead, 3, 1601, "读取【离散配置】参数", {0x3000}},
};

struct WriteCase {
    const char *name;
    std::int32_t S::*request;
    std::int32_t S::*busy;
    WriteStage S::*stage;
    int pageIndex; // -1: no button
    int button;
    // Must lie inside the range the write sends, or the new value would never reach the curtain.
    int changedRegister;
    int newValue;
    // Bytes of the whole Modbus request: 9 for address, function, start, count, byte count and
    // CRC, plus 2 per register. The system write's 17 bytes thus carry 4 registers, the download's
    // 121 carry 56.
    int length;
    int start;
    const char *startLog;
    const char *label;
    const char *readBackLog;
    const char *caption;
    const char *success;
    const char *failure;
};

// The page writes cover 0x3000 to 0x3003, 0x3006 to 0x300D and 0x300E to 0x3019, and each changes
// a register within its own range. The download changes 0x301A, which none of the three reaches,
// so only the longer write can deliver it.
const WriteCase kWrites[] = {
    {"system", &S::reqSystemWrite, &S::busySystemWrite, &S::stageSystemWrite, 1, 1573, 0x3000, 0x0002, 17, 0x3000,
     "写入【系统配置】参数", "写3000【设置寄存器】地址寄存器", "写成功，再读回设置信息", "系统设置", "设置成功",
     "设置失败\r\n请重新设置"},
    {"analog", &S::reqAnalogWrite, &S::busyAnalogWrite, &S::stageAnalogWrite, 2, 1583, 0x3008, 100, 25, 0x3006,
     "写入【模拟配置】参数", "写40026【模拟量设置寄存器】地址寄存器", "写入成功，再读回设置值", "模拟量设置",
     "设置成功", "设置失败\r\n请重新设置"},
    {"discrete", &S::reqDiscreteWrite, &S::busyDiscreteWrite, &S::stageDiscreteWrite, 3, 1009, 0x300F, 7, 33, 0x300E,
     "写入【离散配置】参数", "写300E【离散量设置寄存器】地址寄存器", "写入成功，再读回设置值", "离散量设置", "设置成功",
     "设置失败\r\n请重新设置"},
    {"download", &S::reqWriteAll, &S::busyWriteAll, &S::stageWriteAll, -1, 0, 0x301A, 0x0003, 121, 0x3000,
     "写入所有参数", "写3000【设置寄存器】地址寄存器", "写入成功，再读回所有参数", "写入所有参数", "写入参数成功",
     "写入参数失败\r\n请重新导入参数并写入"},
};

class PageWriteTest : public PageOperationsTest {
protected:
    // Null for the download, which has no button, so callers test the pointer before use.
    tk::Control *writeButton(const WriteCase &c)
    {
        return c.pageIndex < 0 ? nullptr : &pages().page(c.pageIndex).ctl(c.button);
    }
    // Starts the write and, once the request has crossed the line (121
    // bytes take 63 ms at 19200 baud), runs `afterwards`: a fault switched
    // on for the write alone is switched off there.
    void writeOnly(const WriteCase &c, const std::function<void()> &afterwards)
    {
        startWrite(c);
        ASSERT_TRUE(tickUntil([&] { return st().*c.stage == WriteStage::AwaitAcknowledgement; }, 40));
        // The stage turns to AwaitAcknowledgement before the request is fully across. A fault
        // cleared at once could be gone before the curtain has the whole frame.
        tick(12);
        afterwards();
    }
    // What the page's write button (or the import) does.
    void startWrite(const WriteCase &c)
    {
        st().*c.request = 1;
        st().*c.busy = 1;
        // A write that timed out leaves its stage at AwaitReadBack, so each start sets it back to
        // Send; otherwise the new write would begin in the middle.
        st().*c.stage = WriteStage::Send;
        if (tk::Control *button = writeButton(c)) {
            button->setText(QStringLiteral("下载中……"));
            button->setEnabled(false);
        }
    }
};

} // namespace

TEST_F(PageOperationsTest, EachPageReadFetchesItsBlocksAndGivesBackItsButton)
{
    for (const ReadCase &c : kReads) {
        SCOPED_TRACE(c.name);
        // The six reads share one connected session, so the frames of the case before must go, or
        // startsOnLine() would list its blocks too.
        line->clearWrittenFrames();
        tk::Control &button = pages().page(c.pageIndex).ctl(c.button);
        st().*c.request = 1;
        st().*c.busy = 1;
        // The request flag falls when the engine takes the read up, while the busy flag stays set
        // until the end. The checks between the two waits therefore see the read in progress.
        ASSERT_TRUE(tickUntil([&] { return st().*c.request == 0; }, 40));
        EXPECT_TRUE(logged(QString::fromUtf8(c.startLog)));
        EXPECT_FALSE(button.enabled());
        EXPECT_TRUE(port().isOpen());
        EXPECT_EQ(st().busyLink, 1);

        ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 200));
        EXPECT_EQ(startsOnLine(), c.blocks);
        EXPECT_TRUE(button.enabled());
        EXPECT_FALSE(port().isOpen());
        EXPECT_EQ(st().busyLink, 0);
    }
    EXPECT_TRUE(ui.boxes.empty()) << boxTexts().join(QLatin1Char('|')).toStdString();
}

TEST_F(PageOperationsTest, AReadWhosePortIsHeldElsewhereEndsAtOnce)
{
    // Made busy only after SetUp has connected; set earlier, it would make the connect fail
    // instead of the read.
    line->setBusy(true);
    st().reqSystemRead = st().busySystemRead = 1;
    tick(31);

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("COM InitPort Error"));
    EXPECT_EQ(ui.boxes[0].text, heldPortBox());
    EXPECT_EQ(ui.boxes[1].text, QStringLiteral("没有发现此串口或被占用"));
    EXPECT_EQ(ui.boxes[1].caption, QStringLiteral("串口打开失败"));
    EXPECT_TRUE(logged(QStringLiteral("没有发现此串口或被占用")));
    EXPECT_EQ(st().busySystemRead, 0);
    EXPECT_EQ(st().busyLink, 0);
    EXPECT_TRUE(pages().page2().ctl(1572).enabled());
    EXPECT_TRUE(frames().isEmpty());
}

TEST_F(PageWriteTest, EachWriteIsSentAcknowledgedReadBackAndConfirmed)
{
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        line->clearWrittenFrames();
        ui.clear();
        logLines.clear();
        // The write takes its values from the EditImage, so a change goes in there. The cases
        // share one session, and the download therefore also sends what the earlier page writes
        // left in the block.
        st().Block3000.edit(c.changedRegister) = c.newValue;
        startWrite(c);
        ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 400));

        ASSERT_EQ(frames().size(), 2);
        EXPECT_EQ(frames()[0].size(), c.length);
        EXPECT_EQ(frames()[0][1], 0x10);
        // The read-back starts at 0x3000 whatever range was written: for the analog write the
        // expected starts are 0x3006, then 0x3000.
        EXPECT_EQ(startsOnLine(), (QList<int>{c.start, 0x3000}));
        EXPECT_EQ(curtain().reg(c.changedRegister), c.newValue);
        EXPECT_TRUE(loggedInOrder(
            {c.startLog, c.label, "返回命令0x10-接收数据验证正确", c.readBackLog, "读30XX地址寄存器", c.success}))
            << logLines.join(QLatin1Char('\n')).toStdString();
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(c.success));
        EXPECT_EQ(ui.boxes[0].caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Information);
        EXPECT_EQ(st().*c.request, 0);
        EXPECT_EQ(st().*c.stage, WriteStage::Send);
        EXPECT_EQ(st().busyLink, 0);
        EXPECT_FALSE(port().isOpen());
        if (tk::Control *button = writeButton(c)) {
            EXPECT_EQ(button->text(), QStringLiteral("写参数"));
            EXPECT_TRUE(button->enabled());
        }
    }
}

// A curtain that answers 300 ms after each request: its acknowledgement
// comes later than one poll slot and is awaited like a read's reply.
TEST_F(PageWriteTest, ASlowCurtainsAcknowledgementIsAwaited)
{
    // The delay applies to the read-back's reply as well, so the wait below allows 700 ticks where
    // the undelayed test allows 400.
    curtain().faults().extraDelayMs = 300;
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        ui.clear();
        logLines.clear();
        st().Block3000.edit(c.changedRegister) = c.newValue;
        startWrite(c);
        ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 700));

        EXPECT_EQ(curtain().reg(c.changedRegister), c.newValue);
        EXPECT_FALSE(logged(QStringLiteral("接收数据无对应请求，已丢弃")));
        EXPECT_TRUE(logged(QStringLiteral("返回命令0x10-接收数据验证正确")));
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.success)});
    }
}

// The write reaches the curtain but its acknowledgement goes astray: lost,
// damaged, from another address, or later than its window. The write is
// read back all the same and reported as the read-back shows it, with no
// time-out.
TEST_F(PageWriteTest, AWriteWhoseAcknowledgementGoesAstrayIsReadBackAndReported)
{
    const struct Fault {
        const char *name;
        // Switches the fault on or off. `everyNth = on` stores 1 or 0: with 1 the fault hits each
        // reply, with 0 none.
        void (*set)(sim::FaultPlan &plan, bool on);
    } faults[] = {
        {"lost", [](sim::FaultPlan &plan, bool on) { plan.drop.everyNth = on; }},
        {"damaged", [](sim::FaultPlan &plan, bool on) { plan.corruptCrc.everyNth = on; }},
        {"from another address", [](sim::FaultPlan &plan, bool on) { plan.wrongAddress.everyNth = on; }},
        {"late", [](sim::FaultPlan &plan, bool on) { plan.extraDelayMs = on ? 1500 : 0; }},
    };
    for (const Fault &fault : faults) {
        for (const WriteCase &c : kWrites) {
            SCOPED_TRACE(std::string(fault.name) + ", " + c.name);
            ui.clear();
            logLines.clear();
            st().Block3000.edit(c.changedRegister) = c.newValue;
            fault.set(curtain().faults(), true);
            // The fault is off again before the read-back is sent, so that its reply comes through
            // and can confirm the write.
            writeOnly(c, [&] { fault.set(curtain().faults(), false); });
            ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 700));

            EXPECT_EQ(curtain().reg(c.changedRegister), c.newValue);
            // The unacknowledged line must precede the read-back's: the engine first gives up on
            // the acknowledgement and only then reads.
            EXPECT_TRUE(
                loggedInOrder({c.label, engine::WriteOperation::kUnacknowledgedLog, "读30XX地址寄存器", c.success}))
                << logLines.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.success)});
            EXPECT_EQ(st().busyLink, 0);
            EXPECT_FALSE(port().isOpen());
        }
    }
}

// A write the curtain never heard: the read-back finds the curtain's own
// values, and the failure box says that it still holds them.
TEST_F(PageWriteTest, AWriteTheCurtainNeverHeardIsReadBackAsTheCurtainsOwnValues)
{
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        ui.clear();
        const std::int32_t held = curtain().reg(c.changedRegister);
        // Flipping the lowest bit gives a value sure to differ from the held one: 6 would become
        // 7, and 7 would become 6. An equal value would be read back as a success.
        st().Block3000.edit(c.changedRegister) = held ^ 1;
        curtain().faults().silent = true;
        writeOnly(c, [&] { curtain().faults().silent = false; });
        ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 700));

        // The extra line belongs to a read-back that matches what the curtain held before the
        // write; one that merely differs gives the failure text alone.
        EXPECT_EQ(boxTexts(), QStringList{QString::fromUtf8(c.failure) + QStringLiteral("\r\n光栅仍保持写入前的参数")});
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
        EXPECT_EQ(curtain().reg(c.changedRegister), held);
        EXPECT_EQ(st().Block3000.edit(c.changedRegister), held) << "the EditImage holds the curtain's values";
        EXPECT_TRUE(logged(QString::fromUtf8(engine::WriteOperation::kUnacknowledgedLog)));
        EXPECT_FALSE(tk::english(ui.boxes[0].text).isNull());
    }
}

TEST_F(PageWriteTest, AReadBackThatDiffersIsReportedAsAFailure)
{
    for (const WriteCase &c : kWrites) {
        SCOPED_TRACE(c.name);
        ui.clear();
        curtain().faults().alterRegister = c.changedRegister;
        st().Block3000.edit(c.changedRegister) = c.newValue;
        startWrite(c);
        ASSERT_TRUE(tickUntil([&] { return st().*c.busy == 0; }, 400));

        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(c.failure));
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
        EXPECT_EQ(st().Block3000.EditImage, st().Block3000.DeviceImage) << "the EditImage holds the device's values";
    }
    // The log is not cleared in this loop, so both endings can be checked here: the first comes
    // from the three page writes, the second from the download.
    EXPECT_TRUE(logged(QStringLiteral("设置失败")));
    EXPECT_TRUE(logged(QStringLiteral("写入参数失败")));
}

TEST_F(PageWriteTest, AWriteWhoseReadBackNeverComesTimesOut)
{
    const WriteCase &c = kWrites[0];
    startWrite(c);
    ASSERT_TRUE(tickUntil([&] { return st().stageSystemWrite == WriteStage::AwaitReadBack; }, 200));
    // Silence starts only after the acknowledgement has been taken and the stage has moved on, so
    // the read-back alone goes unanswered.
    curtain().faults().silent = true;
    ASSERT_TRUE(tickUntil([&] { return st().busySystemWrite == 0; }, 600));

    EXPECT_EQ(boxTexts(), (QStringList{"参数设置超时\r\n请重新下载参数", "通讯超时\r\n请检查通讯参数设置"}));
    EXPECT_EQ(ui.boxes[0].caption, QStringLiteral("下载参数"));
    EXPECT_TRUE(logged(QStringLiteral("【系统配置】写参数超时")));
    EXPECT_EQ(st().reqSystemWrite, 0);
    EXPECT_EQ(st().stageSystemWrite, WriteStage::AwaitReadBack) << "the next press of the button starts again";
    EXPECT_EQ(pages().page2().ctl(1573).text(), QStringLiteral("写参数"));
    EXPECT_TRUE(pages().page2().ctl(1573).enabled());
    EXPECT_FALSE(port().isOpen());
}

// The failure boxes of opening the port are shown after the write has let go
// of its flags: ticks that come while they are open start nothing again.
TEST_F(PageWriteTest, AWriteWhosePortCannotOpenEndsOnceWhateverTicksMeanwhile)
{
    line->setBusy(true);
    // Runs forty ticks while the box counts as open. If the write still held its flags then, those
    // ticks could start it again and add boxes.
    ui.duringBox = [this](const tk::ScriptedUi::Box &) { tick(40); };
    startWrite(kWrites[0]);
    tick(31);

    ASSERT_EQ(boxTexts(), (QStringList{heldPortBox(), "没有发现此串口或被占用"}));
    EXPECT_EQ(st().reqSystemWrite, 0);
    EXPECT_EQ(st().busySystemWrite, 0);
    EXPECT_EQ(pages().page2().ctl(1573).text(), QStringLiteral("写参数"));
    EXPECT_TRUE(pages().page2().ctl(1573).enabled());
    EXPECT_TRUE(frames().isEmpty());
}

/*
 * Drives the communication settings page against the simulated curtain: writing new serial
 * settings, reading them back, and what its controls show and change. A write goes out at the old
 * settings, then the port is closed and reopened at the new ones and the registers are read back;
 * the fault tests break that chain at different points. They check what the user is told, which
 * settings the panel and ComSet.ini keep, and that the button is usable again. The tests step time
 * themselves with tick and tickUntil, so nothing advances between their calls.
 */
#include "CommPageFixture.h"

#include "engine/WriteOperation.h"

using pages::_5CommConfig;

namespace {

// Tab indexes count from 0, whereas page5() counts from 1; both mean the same page.
constexpr int kCommPage = 4;

using Id = _5CommConfig::ControlId;

// Shared steps for the page's tests. page() acts on the settings page itself, panelSel on the main
// dialog's connection combos, which must change only when the curtain is taken to have moved.
class CommConfigTest : public CommPageFixture {
protected:
    _5CommConfig &page() { return dlg->page5(); }
    tk::Control &writeButton() { return page().ctl(Id::IDC_WRITE); }
    int panelSel(int id) { return dlg->ctl(id).curSel(); }

    // The busy flag must be up directly after the click, before a single tick, so callers can wait
    // for it to fall. ASSERT needs the void return type and ends just this helper.
    void startWrite()
    {
        page().userClick(Id::IDC_WRITE);
        ASSERT_EQ(st().busyCommWrite, 1);
    }
    // Returns false when the write is still busy at the limit, so callers wrap it in ASSERT_TRUE.
    // The limit is generous because a write includes the pause before the port is reopened.
    bool finishWrite()
    {
        return tickUntil([this] { return !st().busyCommWrite; }, 3000);
    }

    // Holds after every ending, good or bad: no request left pending and the link released. A flag
    // left set would block the operations that come next.
    void expectButtonRestored()
    {
        EXPECT_EQ(writeButton().text(), "写参数");
        EXPECT_TRUE(writeButton().enabled());
        EXPECT_EQ(st().reqCommWrite, 0);
        EXPECT_EQ(st().busyLink, 0);
    }
};

// --- the write ----------------------------------------------------------------

TEST_F(CommConfigTest, ChangingTheBaudRateFollowsTheCurtainToTheNewRate)
{
    connectAndShow(kCommPage);
    ASSERT_EQ(page().ctl(Id::IDC_BAUD).curSel(), 1); // 19200
    page().userSelect(Id::IDC_BAUD, 0);              // 9600
    bool outcomeLoggedAtBox = false;                 // logged when known, not when the box is closed
    // Runs while the box is up, which is the moment to tell "logged, then shown" from "shown, then
    // logged".
    ui.duringBox = [&](const tk::ScriptedUi::Box &) { outcomeLoggedAtBox = logged("串口设置成功"); };
    startWrite();
    EXPECT_EQ(writeButton().text(), "下载中……");
    EXPECT_FALSE(writeButton().enabled());

    // -1 means not seen yet, so each log line is dated by the first tick at which it appears. The
    // loop ticks by hand because tickUntil would show the end state, not the distance between the
    // two events.
    int closedAt = -1, reopenedAt = -1, reopenBaud = 0;
    for (int t = 0; t < 3000 && st().busyCommWrite; ++t) {
        tick();
        if (closedAt < 0 && logged("关闭串口，等待1s"))
            closedAt = t;
        if (reopenedAt < 0 && logged("以新的参数，重新打开串口")) {
            reopenedAt = t;
            // Taken at the moment of reopening, to show that the port itself was opened at the new
            // rate and not just the panel updated later.
            reopenBaud = dlg->session().lineChoice().baudRate();
        }
    }
    ASSERT_EQ(st().busyCommWrite, 0);

    // Code 1 is 9600; 0 would have been 19200.
    const QList<QByteArray> writes = framesOf(0x10, 0x3100);
    ASSERT_EQ(writes.size(), 1);
    // Address, function, start (2), register count (2) and byte count make 7 bytes, three
    // registers make 6 and the CRC 2. Register 0x3100 is thus at bytes 7 and 8, and 0x3101, with
    // the baud code, at 9 and 10.
    ASSERT_EQ(writes[0].size(), 15);
    EXPECT_EQ(quint8(writes[0][0]), 65);
    EXPECT_EQ(quint8(writes[0][9]), 0x00);
    EXPECT_EQ(quint8(writes[0][10]), 0x01);

    ASSERT_GE(closedAt, 0);
    // A lower bound rather than an exact number. If the reopening was never logged, -1 less
    // closedAt is negative and the check fails as well.
    EXPECT_GE(reopenedAt - closedAt, _5CommConfig::kReopenTicks);
    EXPECT_EQ(reopenBaud, 9600);
    // The last request is the read-back: address 65, function 3, three registers from 0x3100.
    EXPECT_EQ(frames().last().left(6), QByteArray::fromHex("410331000003"));
    EXPECT_EQ(curtain().line().baudRate, 9600);

    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "设置成功");
    EXPECT_EQ(ui.boxes[0].caption, "串口参数设置");
    EXPECT_TRUE(outcomeLoggedAtBox);
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Information);
    EXPECT_TRUE(logged("串口设置成功"));
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), engine::WriteOutcome::Verified);
    EXPECT_TRUE(comSetText().contains("波特率=9600 \r\n")) << comSetText().toStdString();
    EXPECT_EQ(panelSel(IDC_BAUD_COMBO), 0);
    expectButtonRestored();

    // Later operations talk to the curtain at its new rate.
    page().userClick(Id::IDC_READ);
    ASSERT_TRUE(tickUntil([this] { return !st().busyCommRead; }));
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(page().ctl(Id::IDC_BAUD).curSel(), 0);
}

TEST_F(CommConfigTest, ChangingTheAddressWritesToTheOldAndReadsBackFromTheNew)
{
    // Must come before connecting, because it moves the curtain away from address 65 and
    // connectAndShow then has to look for it at 1.
    placeCurtainAt(1, 0, 0);
    connectAndShow(kCommPage, 1);
    page().userEdit(Id::IDC_ADDRESS, QStringLiteral("5"));
    startWrite();
    ASSERT_TRUE(finishWrite());

    const QList<QByteArray> writes = framesOf(0x10, 0x3100);
    ASSERT_EQ(writes.size(), 1);
    // Byte 0 is the address the frame is sent to, still 1; byte 8 is the low byte of register
    // 0x3100, the new address 5.
    EXPECT_EQ(quint8(writes[0][0]), 1);
    EXPECT_EQ(quint8(writes[0][8]), 5);
    const QByteArray readBack = framesOf(0x03, 0x3100).last();
    EXPECT_EQ(quint8(readBack[0]), 5);

    // The combo's entries start at address 1, so address 5 is index 4, just as 65 is index 64.
    EXPECT_EQ(panelSel(IDC_ADDRESS_COMBO), 4);
    EXPECT_EQ(dlg->engine().deviceAddress(), 5);
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
    EXPECT_TRUE(comSetText().contains("地址=5 \r\n"));
}

// The curtain takes the settings but its acknowledgement never arrives: it
// already answers elsewhere, so the program keeps its old settings.
TEST_F(CommConfigTest, ALostAcknowledgementEndsInTheWriteTimeOut)
{
    connectAndShow(kCommPage);
    const QString comSetBefore = comSetText();
    // Drops every reply from here on, so the read-backs fail as well as the acknowledgement. It is
    // set after connecting, which needs the replies.
    curtain().faults().drop.everyNth = 1;
    page().userSelect(Id::IDC_BAUD, 0);
    startWrite();
    ASSERT_TRUE(finishWrite());

    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, "参数设置超时\r\n请重新下载参数");
    EXPECT_EQ(ui.boxes[0].caption, "下载参数");
    EXPECT_EQ(ui.boxes[1].text, "通讯超时\r\n请检查通讯参数设置");
    EXPECT_TRUE(logged("【通讯配置】写参数超时"));
    // No outcome rather than a failure: without an answer the program can't know whether the
    // settings were taken.
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), std::nullopt);
    EXPECT_EQ(panelSel(IDC_BAUD_COMBO), 1);
    EXPECT_EQ(panelSel(IDC_ADDRESS_COMBO), 64);
    EXPECT_EQ(comSetText(), comSetBefore);
    EXPECT_TRUE(logged(QString::fromUtf8(engine::WriteOperation::kUnacknowledgedLog)))
        << "read back at the old settings first";
    expectButtonRestored();
}

// The curtain never heard the write: read back at the settings the write went
// out at, it answers with its own, and the box says that it kept them.
TEST_F(CommConfigTest, AWriteTheCurtainNeverHeardIsReadBackAtTheOldSettings)
{
    connectAndShow(kCommPage);
    const QString comSetBefore = comSetText();
    page().userSelect(Id::IDC_BAUD, 0);
    curtain().faults().silent = true;
    startWrite();
    // The request has to be on the line before the curtain may listen again. If the silence ended
    // too soon, it would receive the write and move to 9600.
    ASSERT_TRUE(tickUntil([this] { return !framesOf(0x10, 0x3100).isEmpty(); }));
    tick(4); // the 15 bytes have crossed the line
    curtain().faults().silent = false;
    ASSERT_TRUE(finishWrite());

    EXPECT_EQ(ui.texts(), QStringList{"设置失败\r\n请重新设置\r\n光栅仍保持写入前的参数"});
    // The read-back succeeded but returned the old values, so the result is a difference and not a
    // time-out. The extra line in the box can be given because the old settings did answer.
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), engine::WriteOutcome::ReadBackDiffers);
    EXPECT_EQ(curtain().line().baudRate, 19200);
    EXPECT_EQ(panelSel(IDC_BAUD_COMBO), 1);
    EXPECT_EQ(comSetText(), comSetBefore);
    expectButtonRestored();
}

// The port cannot be opened at the start (nothing is sent) or for the
// read-back at the new settings (the curtain has moved already, and the
// panel shows where to). The procedure is over before the box shows.
struct PortFailure {
    const char *name;
    // The test waits for this stage and then makes the port busy, so the next attempt to open it
    // fails.
    CommWriteStage failAtStage;
    int writesSent;
    // Index in the panel's baud combo after the failure: 1 is the old 19200, 0 the new 9600.
    int panelBaud;
    std::optional<engine::WriteOutcome> outcome; // taken but not read back: unknown
};

// Takes WithParamInterface instead of TestWithParam because the fixture already derives from
// testing::Test.
class CommWritePortFailure : public CommConfigTest, public testing::WithParamInterface<PortFailure> {};

TEST_P(CommWritePortFailure, EndsTheWriteWithTheButtonRestored)
{
    const PortFailure &c = GetParam();
    connectAndShow(kCommPage);
    const QString comSetBefore = comSetText();
    // Starts at -1 so that a box that never appears fails the check for 0, just like a write that
    // is still busy.
    int busyDuringBox = -1;
    ui.duringBox = [&](const tk::ScriptedUi::Box &box) {
        if (box.text == "没有发现此串口或被占用")
            busyDuringBox = st().busyCommWrite;
    };

    page().userSelect(Id::IDC_BAUD, 0);
    startWrite();
    ASSERT_TRUE(tickUntil([&] { return st().stageCommWrite == c.failAtStage; }));
    line->setBusy(true);
    ASSERT_TRUE(finishWrite());

    // The serial kit's own box comes first.
    EXPECT_EQ(ui.texts().last(), "没有发现此串口或被占用");
    EXPECT_EQ(busyDuringBox, 0);
    EXPECT_EQ(int(framesOf(0x10, 0x3100).size()), c.writesSent);
    EXPECT_EQ(panelSel(IDC_BAUD_COMBO), c.panelBaud);
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), c.outcome);
    // Holds in both cases: even when the panel already shows the new rate, ComSet.ini keeps the
    // old one because the settings were not read back.
    EXPECT_EQ(comSetText(), comSetBefore);
    expectButtonRestored();
}

// The name function turns the name field into part of the test's name, so names have to be unique
// and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Stages, CommWritePortFailure,
    testing::Values(PortFailure{"AtTheStart", CommWriteStage::Send, 0, 1, engine::WriteOutcome::NotSent},
                    PortFailure{"AtTheReopen", CommWriteStage::ReopenAtNewSettings, 1, 0, std::nullopt}),
    [](const testing::TestParamInfo<PortFailure> &info) { return std::string(info.param.name); });

// The curtain answers the write with an exception: it keeps its settings,
// and so do the panel and ComSet.ini.
TEST_F(CommConfigTest, ARefusedWriteKeepsTheOldSettingsAndNamesTheRefusal)
{
    connectAndShow(kCommPage);
    const QString comSetBefore = comSetText();
    // An exception is an answer, so this ends as Refused with the curtain's code in the box,
    // without the time-out of a lost reply.
    curtain().faults().refuseWrites = true;
    page().userSelect(Id::IDC_BAUD, 0);
    startWrite();
    ASSERT_TRUE(finishWrite());

    EXPECT_EQ(ui.texts(), QStringList{"光栅拒绝写入\r\n04-写寄存器错误"});
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), engine::WriteOutcome::Refused);
    EXPECT_EQ(panelSel(IDC_BAUD_COMBO), 1);
    EXPECT_EQ(comSetText(), comSetBefore);
    expectButtonRestored();
}

TEST_F(CommConfigTest, AReadBackThatDiffersIsAFailureAndNotRemembered)
{
    connectAndShow(kCommPage);
    const QString comSetBefore = comSetText();
    // 0x3102 is the third register of the block, which the address, baud and parity controls don't
    // hold. No setting is edited here, so the failure shows that the comparison covers more than
    // those three.
    curtain().faults().flipRegister = 0x3102;
    bool outcomeLoggedAtBox = false;
    ui.duringBox = [&](const tk::ScriptedUi::Box &) { outcomeLoggedAtBox = logged("串口设置失败"); };
    startWrite();
    ASSERT_TRUE(finishWrite());

    ASSERT_EQ(ui.boxes.size(), 1u);
    // Without the line about kept settings that a write the curtain never heard ends with.
    EXPECT_EQ(ui.boxes[0].text, "设置失败\r\n请重新设置");
    EXPECT_EQ(ui.boxes[0].caption, "串口参数设置");
    EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
    EXPECT_TRUE(outcomeLoggedAtBox);
    EXPECT_TRUE(logged("串口设置失败"));
    EXPECT_EQ(ended.writeOutcome(engine::Op::CommWrite), engine::WriteOutcome::ReadBackDiffers);
    EXPECT_EQ(comSetText(), comSetBefore);
    expectButtonRestored();
}

// --- reading ------------------------------------------------------------------------

TEST_F(CommConfigTest, ReadAsksOnceAboutUnsavedEditsAndCancelKeepsThem)
{
    connectAndShow(kCommPage);
    // With nothing edited, the read starts without a question.
    page().userClick(Id::IDC_READ);
    EXPECT_TRUE(ui.boxes.empty());
    ASSERT_TRUE(tickUntil([this] { return !st().busyCommRead; }));

    page().userSelect(Id::IDC_BAUD, 2);
    page().userSelect(Id::IDC_PARITY, 1);
    // Copied after the edits, to compare both images with it once the question is cancelled.
    const Block3100Type edited = st().Block3100;
    // Answers the next box alone; the second click further down gets OK.
    ui.answers = {tk::IDCANCEL};
    page().userClick(Id::IDC_READ);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "修改的参数还没有写入到光栅\r\n你想放弃写入直接读出数据吗？");
    EXPECT_EQ(ui.boxes[0].caption, "读参数确认");
    EXPECT_EQ(ui.boxes[0].buttons, tk::Buttons::OkCancel);
    EXPECT_EQ(st().reqCommRead, 0);
    EXPECT_EQ(st().Block3100.EditImage, edited.EditImage);
    EXPECT_EQ(st().Block3100.DeviceImage, edited.DeviceImage);
    EXPECT_EQ(page().ctl(Id::IDC_BAUD).curSel(), 2);

    page().userClick(Id::IDC_READ); // OK this time
    EXPECT_EQ(ui.boxes.size(), 2u);
    ASSERT_TRUE(tickUntil([this] { return !st().busyCommRead; }));
    // Confirmed, the read replaces the edits: baud returns from index 2 to 1 and parity from 1 to
    // 0.
    EXPECT_EQ(st().Block3100.EditImage, st().Block3100.DeviceImage);
    EXPECT_EQ(page().ctl(Id::IDC_BAUD).curSel(), 1);
    EXPECT_EQ(page().ctl(Id::IDC_PARITY).curSel(), 0);
    EXPECT_EQ(ui.boxes.size(), 2u);
}

TEST_F(CommConfigTest, BothButtonsRefuseWhileDisconnected)
{
    for (int button : {int(Id::IDC_READ), int(Id::IDC_WRITE)}) {
        ui.clear();
        page().userClick(button);
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, "请先连接光栅");
        EXPECT_EQ(ui.boxes[0].caption, "连接");
    }
    // None of these flags is negative, so a sum of 0 means that each one is 0.
    EXPECT_EQ(st().reqCommRead + st().busyCommRead + st().reqCommWrite + st().busyCommWrite, 0);
    EXPECT_EQ(writeButton().text(), "写参数");
}

// --- what the controls show and change ------------------------------------------------

TEST_F(CommConfigTest, RefreshShowsTheRegistersInTheControls)
{
    struct Case {
        int reg3100, reg3101;
        const char *address;
        int baud, parity;
    };
    // Register 0x3100 holds parity in the high byte and the address in the low one: 0x0105 is
    // parity 1, address 5. The baud code is the low byte of 0x3101, and code 0 is list index 1
    // while code 1 is index 0. Values outside the lists clear the selection (-1) instead of
    // picking a near one.
    const Case cases[] = {
        {0x0041, 0x0000, "65", 1, 0},
        {0x0105, 0x0001, "5", 0, 1},
        {0x02F7, 0xAB02, "247", 2, 2},  // the high byte of 0x3101 is not the page's
        {0x0341, 0x0007, "65", -1, -1}, // unknown baud code, parity above 2
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reg3100);
        page().onInitDialog();
        st().Block3100.dev(0x3100) = c.reg3100;
        st().Block3100.dev(0x3101) = c.reg3101;
        page().RefreshPage();
        EXPECT_EQ(page().ctl(Id::IDC_ADDRESS).text(), c.address);
        EXPECT_EQ(page().ctl(Id::IDC_BAUD).curSel(), c.baud);
        EXPECT_EQ(page().ctl(Id::IDC_PARITY).curSel(), c.parity);
        // A refresh also copies the curtain's values over the edited ones, so unsaved edits don't
        // survive it.
        EXPECT_EQ(st().Block3100.EditImage, st().Block3100.DeviceImage);
    }
    // onInitDialog has run four times by now, so three entries also show that it doesn't append
    // the list again.
    EXPECT_EQ(page().ctl(Id::IDC_PARITY).items(), (QStringList{"无校验", "奇校验", "偶检验"}));
}

TEST_F(CommConfigTest, TheUpDownControlStaysWithinOneTo247)
{
    struct Case {
        int from, delta, to;
    };
    // A positive delta lowers the address: 65 with +1 gives 64. At the ends, 1 and 247, the value
    // stays put and does not wrap.
    const Case cases[] = {
        {65, +1, 64}, {65, -1, 66}, {1, +1, 1}, {247, -1, 247}, {2, +1, 1}, {246, -1, 247},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.delta);
        // Parity 2 sits in the high byte and must survive the step: 0x0241 with +1 becomes 0x0240.
        st().Block3100.edit(0x3100) = 0x0200 | c.from;
        page().userSpin(Id::IDC_ADDRESS_SPIN, c.delta);
        EXPECT_EQ(st().Block3100.edit(0x3100), 0x0200 | c.to);
        EXPECT_EQ(page().ctl(Id::IDC_ADDRESS).text(), QString::number(c.to));
    }
}

TEST_F(CommConfigTest, EditsChangeOnlyTheirPartOfTheEditImage)
{
    // The bits the edits must leave alone are set to recognisable values: parity 1 above the
    // address, and 0x5A above the baud code.
    st().Block3100.edit(0x3100) = 0x0141;
    st().Block3100.edit(0x3101) = 0x5A00;

    // Any byte is taken as typed; more than a byte is refused and the
    // previous value stays.
    page().userEdit(Id::IDC_ADDRESS, QStringLiteral("0"));
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x0100);
    page().userEdit(Id::IDC_ADDRESS, QStringLiteral("250"));
    // 250 is 0xFA, which fits the byte though the up-down control would stop at 247.
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x01FA);
    page().userEdit(Id::IDC_ADDRESS, QStringLiteral("256"));
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x01FA);
    EXPECT_EQ(page().ctl(Id::IDC_ADDRESS).text(), "250");
    EXPECT_EQ(ui.boxes.size(), 1u);

    // Register codes by list index. The first two are crossed, so the index can't be written to
    // the register as it stands.
    const int codes[] = {1, 0, 2};
    for (int index = 0; index < 3; ++index) {
        page().userSelect(Id::IDC_BAUD, index);
        EXPECT_EQ(st().Block3100.edit(0x3101), 0x5A00 | codes[index]);
    }
    page().userSelect(Id::IDC_PARITY, 2);
    // The high byte goes from 1 to 2 while the address typed before, 0xFA, stays.
    EXPECT_EQ(st().Block3100.edit(0x3100), 0x02FA);
}

} // namespace

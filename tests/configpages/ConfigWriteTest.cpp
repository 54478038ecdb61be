// The read and write buttons of the system, analog and discrete pages, and
// how their operations end against the simulated curtain.

#include "ConfigPageFixture.h"

#include "pages/config/ConfigPage.h"

namespace {

using S = SharedState;

// Describes one page, so that the tests below run unchanged on all three. The members of
// SharedState are held as member pointers and applied to st() at run time.
struct PageCase {
    const char *name;
    int index;
    int readButton, writeButton;
    int firstRegister, registers;
    const char *caption;
    std::int32_t S::*reqRead;
    std::int32_t S::*busyWrite;
    WriteStage S::*stageWrite;
    // It must lie inside the page's own range: the write's success is judged by reading that range
    // back, and a register outside it would not be part of the comparison.
    int alteredRegister; // one the curtain can store wrongly and still accept
    engine::Op readOp, writeOp;
};

// The ranges cover 0x3000-0x3003, 0x3006-0x300D and 0x300E-0x3019. The index serves both as the
// tab to select and as the argument of page(), so it has to suit both.
const PageCase kPages[] = {
    {"system", 1, 1572, 1573, 0x3000, 4, "系统设置", &S::reqSystemRead, &S::busySystemWrite, &S::stageSystemWrite,
     0x3003, engine::Op::SystemRead, engine::Op::SystemWrite},
    {"analog", 2, 1582, 1583, 0x3006, 8, "模拟量设置", &S::reqAnalogRead, &S::busyAnalogWrite, &S::stageAnalogWrite,
     0x3007, engine::Op::AnalogRead, engine::Op::AnalogWrite},
    {"discrete", 3, 1601, 1009, 0x300E, 12, "离散量设置", &S::reqDiscreteRead, &S::busyDiscreteWrite,
     &S::stageDiscreteWrite, 0x300F, engine::Op::DiscreteRead, engine::Op::DiscreteWrite},
};

// SetUp is not overridden here, so a test starts unconnected and calls connectAndShow itself when
// it needs the curtain.
class ConfigWriteTest : public ConfigPageFixture, public testing::WithParamInterface<PageCase> {
protected:
    const PageCase &pc() const { return GetParam(); }
    Page &page() { return dlg->page(pc().index); }
    tk::Control &writeButton() { return page().ctl(pc().writeButton); }
    // The busy flag marks the end of a write, whatever its result, and is what the tests wait on.
    // The stage cannot serve for that, because a timed-out write leaves it where it was.
    bool writing() { return st().*pc().busyWrite; }
    WriteStage stage() { return st().*pc().stageWrite; }

    // The assertion guards the indexing below it. When it fails it leaves this helper only, and
    // the calling test goes on with its next line.
    void expectBox(std::size_t at, const char *text, const char *caption, tk::Icon icon)
    {
        ASSERT_GT(ui.boxes.size(), at);
        EXPECT_EQ(ui.boxes[at].text, QString::fromUtf8(text));
        EXPECT_EQ(ui.boxes[at].caption, QString::fromUtf8(caption));
        EXPECT_EQ(ui.boxes[at].icon, icon);
    }
    void expectWriteButtonBack()
    {
        EXPECT_EQ(writeButton().text(), "写参数");
        EXPECT_TRUE(writeButton().enabled());
    }
};

TEST_P(ConfigWriteTest, ButtonsRefuseWhileUnconnected)
{
    page().userClick(pc().readButton);
    page().userClick(pc().writeButton);
    EXPECT_EQ(ui.texts(), (QStringList{"请先连接光栅", "请先连接光栅"}));
    EXPECT_EQ(ui.boxes[0].caption, "连接");
    // The refusal has to come before the request is raised; otherwise a read would start as soon
    // as a connection exists.
    EXPECT_EQ(st().*pc().reqRead, 0);
    EXPECT_FALSE(writing());
}

// An unchanged page still sends its whole range.
TEST_P(ConfigWriteTest, UnchangedPageWritesItsRangeAndConfirmsIt)
{
    connectAndShow(pc().index);
    // Makes sure that the frame checked below is sent without an edit to cause it.
    ASSERT_FALSE(dlg->pageSwitcher().hasUnsavedEdits(pc().index));
    page().userClick(pc().writeButton);
    EXPECT_EQ(writeButton().text(), "下载中……");
    EXPECT_FALSE(writeButton().enabled());
    EXPECT_EQ(stage(), WriteStage::Send);
    ASSERT_TRUE(tickUntil([this] { return !writing(); }));

    const QList<QByteArray> writes = writesAt(pc().firstRegister);
    ASSERT_EQ(writes.size(), 1);
    // Seven bytes come before the data and two after it, with two bytes per register: 4 registers
    // make 17 bytes, 8 make 25 and 12 make 33.
    EXPECT_EQ(writes[0].size(), 9 + 2 * pc().registers);
    for (int i = 0; i < pc().registers; ++i)
        EXPECT_EQ(writtenRegister(writes[0], i), curtain().reg(pc().firstRegister + i)) << i;
    ASSERT_EQ(ui.boxes.size(), 1u);
    expectBox(0, "设置成功", pc().caption, tk::Icon::Information);
    expectWriteButtonBack();
}

TEST_P(ConfigWriteTest, ReadBackThatDiffersIsAFailure)
{
    connectAndShow(pc().index);
    // The curtain accepts the write but stores this register differently, so the failure can show
    // only in the read-back.
    curtain().faults().alterRegister = pc().alteredRegister;
    page().userClick(pc().writeButton);
    ASSERT_TRUE(tickUntil([this] { return !writing(); }));
    ASSERT_EQ(ui.boxes.size(), 1u);
    expectBox(0, "设置失败\r\n请重新设置", pc().caption, tk::Icon::Error);
    EXPECT_TRUE(logged("设置失败"));
    expectWriteButtonBack();
}

// A read's end names the blocks stored while it ran: the connect all
// seven, the page's read Block3000; a read the time-out ended, none.
TEST_P(ConfigWriteTest, AReadsEndNamesTheBlocksItRead)
{
    connectAndShow(pc().index);
    // forgetHistory leaves the recorded endings alone, so the connect is still found here after
    // connectAndShow.
    const std::optional<engine::OperationOutcome> connected = ended.last(engine::Op::Connect);
    ASSERT_TRUE(connected);
    for (int block = 0; block < kBlockCount; ++block)
        EXPECT_TRUE(connected->read.contains(BlockId(block))) << block;

    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silent" : "answered");
        curtain().faults().silent = silent;
        st().ReplyTimeoutTicks = 150;
        // Without this, last() could return the ending of the previous pass and hide a read that
        // reported nothing.
        ended.all.clear();
        page().userClick(pc().readButton);
        ASSERT_TRUE(tickUntil([this] { return !anyReadBusy(); }));
        const std::optional<engine::OperationOutcome> read = ended.last(pc().readOp);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->ending, silent ? engine::Ending::TimedOut : engine::Ending::Completed);
        EXPECT_EQ(read->write, std::nullopt);
        EXPECT_EQ(read->read, silent ? BlockSet{} : BlockSet{BlockId::Block3000});
    }
}

// Each end of a write carries its outcome, told once the write's flags are
// down and before its result's box: what the curtain holds when it was read
// back, nothing when it was not.
TEST_P(ConfigWriteTest, EachEndCarriesTheWritesOutcome)
{
    enum class Curtain { Accepts, Alters, Refuses, PortBusy, FallsSilent };
    struct EndCase {
        const char *name;
        Curtain curtain;
        engine::Ending ending;
        std::optional<engine::WriteOutcome> write;
        BlockSet read;
    };
    // The write field separates results that share an ending: an accepted and an altered write are
    // both Completed, a refused and an unsent one both Abandoned. A timed-out write has no result
    // at all, hence nullopt. Blocks are listed only where the read-back arrived.
    const EndCase cases[] = {
        {"accepted", Curtain::Accepts, engine::Ending::Completed, engine::WriteOutcome::Verified, {BlockId::Block3000}},
        {"altered",
         Curtain::Alters,
         engine::Ending::Completed,
         engine::WriteOutcome::ReadBackDiffers,
         {BlockId::Block3000}},
        {"refused", Curtain::Refuses, engine::Ending::Abandoned, engine::WriteOutcome::Refused, {}},
        {"not sent", Curtain::PortBusy, engine::Ending::Abandoned, engine::WriteOutcome::NotSent, {}},
        {"timed out", Curtain::FallsSilent, engine::Ending::TimedOut, std::nullopt, {}},
    };
    connectAndShow(pc().index);
    st().ReplyTimeoutTicks = 150;
    for (const EndCase &c : cases) {
        SCOPED_TRACE(c.name);
        // All four faults are set anew in every pass, so that none carries over from the case
        // before; -1 alters no register.
        curtain().faults().alterRegister = c.curtain == Curtain::Alters ? pc().alteredRegister : -1;
        curtain().faults().refuseWrites = c.curtain == Curtain::Refuses;
        curtain().faults().silent = c.curtain == Curtain::FallsSilent;
        line->setBusy(c.curtain == Curtain::PortBusy);
        ended.all.clear();
        ui.clear();
        std::size_t endsAtFirstBox = 0;
        // Runs while a box is open, when that box is already in the list. A size of 1 therefore
        // means the first box, and the number of endings recorded by then is kept for the check
        // below.
        ui.duringBox = [&](const tk::ScriptedUi::Box &) {
            if (ui.boxes.size() == 1)
                endsAtFirstBox = ended.all.size();
        };
        page().userClick(pc().writeButton);
        ASSERT_TRUE(tickUntil([this] { return !writing(); }));
        ASSERT_EQ(ended.all.size(), 1u);
        const engine::OperationOutcome &outcome = ended.all[0];
        EXPECT_EQ(outcome.op, pc().writeOp);
        EXPECT_EQ(outcome.ending, c.ending);
        EXPECT_EQ(outcome.write, c.write);
        EXPECT_EQ(outcome.read, c.read);
        if (c.ending == engine::Ending::Completed) {
            EXPECT_EQ(endsAtFirstBox, 1u) << "told before the result's box";
        }
        // The handler refers to a local variable of this pass and must not outlive it.
        ui.duringBox = nullptr;
    }
    line->setBusy(false);
}

// The curtain takes the write and then falls silent: the write times out
// with its own box and the engine's, and the next press starts afresh.
TEST_P(ConfigWriteTest, ReadBackThatNeverComesTimesOutAndTheNextPressStartsAgain)
{
    connectAndShow(pc().index);
    page().userClick(pc().writeButton);
    // Waiting for this stage puts the silence after the accepted write and before the read-back.
    // Silencing the curtain earlier would time out the write itself instead.
    ASSERT_TRUE(tickUntil([this] { return stage() == WriteStage::AwaitReadBack; }));
    curtain().faults().silent = true;
    ASSERT_TRUE(tickUntil([this] { return !writing(); }));
    ASSERT_EQ(ui.boxes.size(), 2u);
    expectBox(0, "参数设置超时\r\n请重新下载参数", "下载参数", tk::Icon::Warning);
    expectBox(1, "通讯超时\r\n请检查通讯参数设置", "连接", tk::Icon::Warning);
    expectWriteButtonBack();
    EXPECT_EQ(stage(), WriteStage::AwaitReadBack); // left behind

    curtain().faults().silent = false;
    forgetHistory();
    page().userClick(pc().writeButton);
    // The stage left over from the timed-out write must be set back by the press; otherwise the
    // new write would wait for a read-back without having sent anything.
    EXPECT_EQ(stage(), WriteStage::Send);
    ASSERT_TRUE(tickUntil([this] { return !writing(); }));
    EXPECT_EQ(writesAt(pc().firstRegister).size(), 1);
    EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
}

// A write the curtain refuses, or stores differently, leaves the page with
// the curtain's values (no edit left pending) and the log says so before
// the box.
TEST_P(ConfigWriteTest, AWriteThatDoesNotTakeShowsTheCurtainsValues)
{
    connectAndShow(pc().index);
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused" : "altered");
        curtain().faults().refuseWrites = refuse;
        curtain().faults().alterRegister = refuse ? -1 : pc().alteredRegister;
        // Flipping the lowest bit guarantees a value that differs from the curtain's, so an edit
        // is pending when the button is pressed.
        st().Block3000.edit(pc().alteredRegister) ^= 1;
        const std::int32_t curtainValue = st().Block3000.dev(pc().alteredRegister);
        ui.clear();
        // The log is copied while a box is open, since after the click the order of log line and
        // box could no longer be told.
        QStringList loggedAtBox;
        ui.duringBox = [&](const tk::ScriptedUi::Box &) {
            if (loggedAtBox.isEmpty())
                loggedAtBox = logLines;
        };
        page().userClick(pc().writeButton);
        ASSERT_TRUE(tickUntil([this] { return !writing(); }));
        EXPECT_FALSE(static_cast<pages::ConfigPage &>(page()).editsPending());
        // The exact value is compared only after a refusal, where the curtain keeps its old
        // register. In the altered case it has stored something else, so the absence of pending
        // edits is the check.
        if (refuse) {
            EXPECT_EQ(st().Block3000.edit(pc().alteredRegister), curtainValue);
        }
        EXPECT_TRUE(loggedAtBox.contains(QString::fromUtf8(pages::ConfigPage::kCurtainValuesShown)));
        curtain().faults().refuseWrites = false;
        curtain().faults().alterRegister = -1;
        ui.duringBox = nullptr;
    }
}

TEST_P(ConfigWriteTest, ReadingOverUnsavedEditsAsksFirst)
{
    connectAndShow(pc().index);
    const int reg = pc().firstRegister + 1;
    const std::int32_t device = st().Block3000.dev(reg);
    // The second register of the range is changed by one bit, which is enough to make the page
    // count as edited.
    E(reg) = device ^ 1;

    ui.answers = {tk::IDCANCEL};
    page().userClick(pc().readButton);
    expectBox(0, "修改的参数还没有写入到光栅\r\n你想放弃写入直接读出数据吗？", "读参数确认", tk::Icon::Warning);
    EXPECT_EQ(ui.boxes[0].buttons, tk::Buttons::OkCancel);
    EXPECT_EQ(st().*pc().reqRead, 0);
    // Time for a read to reach the line, so that the empty frame list shows that cancelling really
    // stopped it.
    tick(100);
    EXPECT_TRUE(frames().isEmpty());
    EXPECT_EQ(E(reg), device ^ 1);

    ui.answers = {tk::IDOK};
    page().userClick(pc().readButton);
    EXPECT_EQ(st().*pc().reqRead, 1);
    // The button is not disabled by the click itself but some ticks later, once the read runs.
    // Waiting for that first also keeps the next wait from passing before the read has begun.
    ASSERT_TRUE(tickUntil([this] { return !page().ctl(pc().readButton).enabled(); }));
    ASSERT_TRUE(tickUntil([this] { return !anyReadBusy(); }));
    EXPECT_EQ(E(reg), device);
    EXPECT_TRUE(page().ctl(pc().readButton).enabled());
    // The boxes are not cleared in between, so 2 stands for the cancelled and the confirmed
    // question, and the count must not grow for the clean page below.
    EXPECT_EQ(ui.boxes.size(), 2u);

    // A clean page reads without asking.
    page().userClick(pc().readButton);
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(st().*pc().reqRead, 1);
}

// GoogleTest puts this name into the test's name, so each entry of kPages needs a unique one made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Pages, ConfigWriteTest, testing::ValuesIn(kPages),
                         [](const testing::TestParamInfo<PageCase> &info) { return std::string(info.param.name); });

} // namespace

#include "window/StatusLine.h"
#include "app_fixture.h"
#include "toolkit/Translation.h"

// The status bar's texts: the line in words, the operation running with how
// far it has got, the last outcome, and why a change of tab was refused; each
// in Chinese with its English form.
namespace {

using engine::Ending;
using engine::Op;
using engine::WriteOutcome;

engine::OperationOutcome outcome(Op op, Ending ending, std::optional<WriteOutcome> write = std::nullopt)
{
    return {.op = op, .ending = ending, .write = write, .read = {}};
}

TEST(StatusLineTest, SaysTheLineTheProgressAndTheOutcomeInBothLanguages)
{
    struct Case {
        QString chinese;
        const char *english;
    };
    const StatusLine::Line connected{
        .port = "ttyUSB0", .address = 65, .baudRate = 19200, .parity = "无校验", .connected = true, .fastPace = false};
    StatusLine::Line idle = connected;
    idle.connected = false;
    idle.fastPace = true;
    idle.parity = "偶校验";
    const Case cases[] = {
        {StatusLine::lineText(connected), "Connected ttyUSB0  address 65  19200 baud  None  Standard refresh"},
        {StatusLine::lineText(idle), "Not connected ttyUSB0  address 65  19200 baud  Even  Fast refresh"},
        {StatusLine::lineText({}), "No port chosen"},
        {StatusLine::progressText({.op = Op::AutoAddress, .done = 31, .total = 247, .baudRate = 19200}, -1),
         "Searching for the address: address 31 of 247 at 19200 baud"},
        {StatusLine::progressText({.op = Op::AutoAddress, .done = 31, .total = 247, .baudRate = 9600}, 41'200),
         "Searching for the address: address 31 of 247 at 9600 baud, about 42 s left at this rate"},
        {StatusLine::progressText({.op = Op::AutoAddress, .done = 65, .total = 247, .found = true}, -1),
         "Searching for the address: a curtain answered at address 65"},
        {StatusLine::progressText({.op = Op::ReadAll, .done = 2, .total = 7}, -1),
         "Reading all parameters: block 3 of 7"},
        {StatusLine::progressText({.op = Op::ReadAll, .done = 7, .total = 7}, -1),
         "Reading all parameters: block 7 of 7"},
        {StatusLine::progressText({.op = Op::WriteAll, .done = 0, .total = 7}, -1),
         "Downloading the parameters: block 1 of 7"},
        {StatusLine::outcomeText(outcome(Op::Connect, Ending::TimedOut)), nullptr},
        {StatusLine::outcomeText(outcome(Op::SystemWrite, Ending::Completed, WriteOutcome::Verified)), nullptr},
        {StatusLine::outcomeText(outcome(Op::SystemWrite, Ending::Completed, WriteOutcome::ReadBackDiffers)), nullptr},
        {StatusLine::outcomeText(outcome(Op::MaskApply, Ending::Abandoned)), nullptr},
        {StatusLine::outcomeText(outcome(Op::ReadAll, Ending::Completed)), nullptr},
    };
    for (const Case &c : cases) {
        const QString english = tk::english(c.chinese);
        ASSERT_FALSE(english.isNull()) << c.chinese.toStdString();
        EXPECT_FALSE(tk::containsChinese(english)) << english.toStdString();
        if (c.english) {
            EXPECT_EQ(english.toStdString(), c.english);
        }
    }
    EXPECT_EQ(StatusLine::outcomeText(outcome(Op::Connect, Ending::TimedOut)), "连接光栅：超时无应答");
    EXPECT_EQ(StatusLine::outcomeText(outcome(Op::SystemWrite, Ending::Completed, WriteOutcome::Refused)),
              "写入【系统配置】参数：光栅拒绝写入");
}

// The time a search has left at its rate follows the pace of its probes,
// and starts again at the next rate.
TEST(StatusLineTest, TheSearchsTimeLeftFollowsThePaceOfItsProbes)
{
    SearchClock clock;
    auto at = [](int address, int baud) {
        return SessionProgress{.op = Op::AutoAddress, .done = address, .total = 247, .baudRate = baud};
    };
    EXPECT_EQ(clock.update(at(1, 19200), 0), -1);
    EXPECT_EQ(clock.update(at(2, 19200), 100), -1); // too few probes to tell
    EXPECT_EQ(clock.update(at(11, 19200), 1000), 100 * (247 - 11));
    EXPECT_EQ(clock.update(at(1, 38400), 1100), -1); // the next rate
    EXPECT_EQ(clock.update(at(5, 38400), 1500), 100 * (247 - 5));
    EXPECT_EQ(clock.update({.op = Op::ReadAll, .done = 1, .total = 7}, 1600), -1);
}

// The window tells the status bar: the line as chosen, a refused change of
// tab and why, and each operation's end.
class StatusLineWindowTest : public AppFixture {};

TEST_F(StatusLineWindowTest, TheWindowSaysTheLineARefusedTabAndTheOutcome)
{
    int changes = 0;
    dlg->statusLine().setListener([&] { ++changes; });
    EXPECT_TRUE(dlg->statusLine().line().startsWith("未连接 ttyS0  地址 65  19200 波特  无校验"))
        << dlg->statusLine().line().toStdString();
    dlg->userSelect(IDC_ADDRESS_COMBO, 30);
    EXPECT_TRUE(dlg->statusLine().line().contains("地址 31")) << dlg->statusLine().line().toStdString();
    EXPECT_GT(changes, 0);

    pretendConnected();
    dlg->state().busyLivePoll = 1;
    dlg->userTab(IDC_TABS, 2);
    EXPECT_EQ(dlg->currentPage(), 0);
    EXPECT_EQ(dlg->statusLine().message(), "自动采样进行中：结束后才能切换页面");
    EXPECT_EQ(tk::english(dlg->statusLine().message()).toStdString(),
              "Sampling is running: the page can be changed once it has ended");
    EXPECT_TRUE(ui.boxes.empty()); // the system's own refusal shows no box, and none is added
}

// A command refused with a box says why in the status bar too; the box
// stays.
TEST_F(StatusLineWindowTest, ARefusedCommandSaysWhyInTheStatusBar)
{
    dlg->userMenu(ID_READ_ALL); // not connected
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(dlg->statusLine().message(), ui.boxes.front().text);
}

} // namespace

/*
 * Drives the analog page through its controls and checks both directions: register values from the
 * simulated curtain must reach the lists and edits, and selections, typed text and spin steps must
 * reach the edit image of Block3000. Each test starts connected, with the page on show. Tables are
 * often run over both entries of kOutputs, because the registers of an output follow its control
 * word: filter speed at +1, low value at +2, high value at +3. The span test alone goes on to
 * press the write button and look at the frames.
 */
#include "ConfigPageFixture.h"

using pages::_3AnalogConfig;

namespace {

using Id = _3AnalogConfig::Id;
using Output = _3AnalogConfig::Output;
using ListOf = int Output::*;

// The connection is made in SetUp, so when an assertion in connectAndShow fails GoogleTest skips
// the test body, and the bodies need no check of their own.
class AnalogConfigTest : public ConfigPageFixture {
protected:
    void SetUp() override
    {
        ConfigPageFixture::SetUp();
        connectAndShow(kAnalogPage);
    }

    _3AnalogConfig &page() { return dlg->page3(); }
    int sel(int id) { return page().ctl(id).curSel(); }
    QString shown(int edit) { return page().ctl(edit).text(); }
    void type(int edit, const QString &text) { page().userEdit(edit, text); }
};

TEST_F(AnalogConfigTest, BindingListsNameTheDisplayedMeasurements)
{
    struct Row {
        int r3003;
        QStringList items;
    };
    // The low byte of 0x3003 names the first measurement and the high byte the second: 0x0301
    // gives code 1 (FBB), then code 3 (TBB). 0x010F gives no items although its high byte is a
    // valid code, so an item's index stays tied to its measurement's number.
    const Row rows[] = {
        {0x0301, {"公示测量1-FBB", "公示测量2-TBB"}},
        {0x0E00, {"公示测量1-禁止", "公示测量2-CLBB"}},
        {0x0F01, {"公示测量1-FBB"}}, // a code beyond the list adds no item
        {0x010F, {}},                // ... and the second needs the first
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.r3003);
        // Set straight into the device image, without a read. It has to be in place before
        // onInitDialog, which builds the items from it on both pages.
        st().Block3000.dev(0x3003) = r.r3003;
        page().onInitDialog();
        dlg->page4().onInitDialog();
        for (int id : {1586, 1592})
            EXPECT_EQ(page().ctl(id).items(), r.items);
        for (int id : {1013, 1022})
            EXPECT_EQ(dlg->page4().ctl(id).items(), r.items);
    }
}

// Read in turn, so that a value the list does not offer shows it keeping
// the previous row's selection.
TEST_F(AnalogConfigTest, RefreshShowsEveryFieldOfTheDevice)
{
    struct Row {
        int control, filter, low, high;
        int state, slope, binding, zero, filterSel, peak, reset;
    };
    // 0x0047 has bits 0, 1, 2 and 6 set: slope 1, binding item 0 (a set bit 1 means the first
    // item), zero 1 from bits 2-3, state 1. Bit 4 is clear, so peak capture is item 0. 0x009C
    // holds 3 in bits 2-3, which has no item, so the 2 selected by the row above must remain; the
    // order of the last two rows therefore matters.
    const Row rows[] = {
        {0x0047, 1, 10, 4000, 1, 1, 0, 1, 1, 0, 0},
        {0xFF38, 0x0102, 0, 4095, 0, 0, 1, 2, 2, 1, 0}, // the filter list takes the low byte
        {0x009C, 3, 7, 8, 0, 0, 1, 2, 2, 2, 1},         // zero 3 and filter 3 keep the lists
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _3AnalogConfig::kOutputs[k];
        for (const Row &r : rows) {
            SCOPED_TRACE(testing::Message() << "output " << k + 1 << " control " << std::hex << r.control);
            readFromCurtain(
                page(), Id::IDC_READ,
                {{o.control, r.control}, {o.control + 1, r.filter}, {o.control + 2, r.low}, {o.control + 3, r.high}});
            EXPECT_EQ(sel(o.stateList), r.state);
            EXPECT_EQ(sel(o.slopeList), r.slope);
            EXPECT_EQ(sel(o.bindingList), r.binding);
            EXPECT_EQ(sel(o.zeroList), r.zero);
            EXPECT_EQ(sel(o.filterList), r.filterSel);
            EXPECT_EQ(sel(o.peakList), r.peak);
            EXPECT_EQ(sel(o.peakResetList), r.reset);
            EXPECT_EQ(shown(o.lowEdit), QString::number(r.low));
            EXPECT_EQ(shown(o.highEdit), QString::number(r.high));
        }
    }
}

TEST_F(AnalogConfigTest, EachSelectionEditsExactlyItsOwnBits)
{
    struct Row {
        ListOf list;
        int index;
        int offset; // 0 control word, 1 filter speed
        int before, after;
    };
    // The zero list stores its index in bits 2-3: 0xA5F7 holds 1 there, and item 2 turns it into
    // 0xA5FB. Peak capture uses two bits, bit 4 for on and bit 5 for the kind: item 1 sets both,
    // item 2 sets bit 4 and clears bit 5, item 0 clears bit 4 alone.
    const Row rows[] = {
        {&Output::stateList, 1, 0, 0xA500, 0xA540}, // bits 8-15 are carried
        {&Output::stateList, 0, 0, 0xA5FF, 0xA5BF},
        {&Output::slopeList, 1, 0, 0xA500, 0xA501},
        {&Output::slopeList, 0, 0, 0xA5FF, 0xA5FE},
        {&Output::bindingList, 0, 0, 0xA500, 0xA502}, // item 0 sets the bit
        {&Output::bindingList, 1, 0, 0xA5FF, 0xA5FD},
        {&Output::zeroList, 2, 0, 0xA5F7, 0xA5FB},
        {&Output::zeroList, 1, 0, 0xA5FF, 0xA5F7},
        {&Output::zeroList, 0, 0, 0xA5FF, 0xA5F3},
        {&Output::filterList, 2, 1, 0xA5A5, 0x0002}, // the whole register
        {&Output::peakList, 0, 0, 0xA5FF, 0xA5EF},   // "禁止" leaves bit 5
        {&Output::peakList, 1, 0, 0xA500, 0xA530},
        {&Output::peakList, 2, 0, 0xA5FF, 0xA5DF},
        {&Output::peakResetList, 1, 0, 0xA500, 0xA580},
        {&Output::peakResetList, 0, 0, 0xA5FF, 0xA57F},
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _3AnalogConfig::kOutputs[k];
        for (const Row &r : rows) {
            const int list = o.*r.list, reg = o.control + r.offset;
            SCOPED_TRACE(testing::Message() << list << " item " << r.index);
            E(reg) = r.before;
            // Copied after the starting value is stored and before the selection, so a difference
            // in any other slot can come only from the selection.
            const auto image = st().Block3000.EditImage;
            page().userSelect(list, r.index);
            EXPECT_EQ(E(reg), r.after);
            for (int slot = 0; slot < Block3000Type::count; ++slot)
                if (slot != reg - 0x3000) {
                    EXPECT_EQ(st().Block3000.EditImage[slot], image[slot]) << slot;
                }
        }
    }
}

// Item 1 makes the two bits 0x30, and switching off clears 0x10 and leaves 0x20. Choosing item 2
// then has to clear the old kind as well as set the on bit, ending at 0x10.
TEST_F(AnalogConfigTest, PeakCaptureOffKeepsTheKindUntilMaximumIsChosen)
{
    const Output &o = _3AnalogConfig::kOutputs[0];
    page().userSelect(o.peakList, 1);
    page().userSelect(o.peakList, 0);
    EXPECT_EQ(E(0x3006) & 0x30, 0x20);
    page().userSelect(o.peakList, 2);
    EXPECT_EQ(E(0x3006) & 0x30, 0x10);
}

TEST_F(AnalogConfigTest, TypedSpansAreClampedTo4095)
{
    struct Row {
        const char *text;
        int value;
    };
    // 4294967295 is the largest unsigned 32-bit number: it still counts as a number and is clamped
    // like 5000. The next one up is refused as text in the test below. Clamping opens no box.
    const Row rows[] = {{"5000", 4095}, {"4095", 4095}, {"4094", 4094}, {"0", 0}, {"4294967295", 4095}};
    for (int k = 0; k < 2; ++k) {
        const Output &o = _3AnalogConfig::kOutputs[k];
        for (int edit : {o.lowEdit, o.highEdit}) {
            for (const Row &r : rows) {
                SCOPED_TRACE(testing::Message() << edit << " " << r.text);
                type(edit, QString::fromUtf8(r.text));
                EXPECT_EQ(shown(edit), QString::number(r.value));
                EXPECT_EQ(E(edit == o.lowEdit ? o.control + 2 : o.control + 3), r.value);
            }
        }
    }
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(AnalogConfigTest, TextThatIsNoNumberIsRefusedAndTheEditReturns)
{
    // The low edit of output 2 belongs to register 0x300A + 2 = 0x300C. The accepted 120 is what
    // both the edit and the register must still hold after each refusal.
    const Output &o = _3AnalogConfig::kOutputs[1];
    type(o.lowEdit, "120");
    for (const char *text : {"12a", "-5", "", "4294967296"}) {
        SCOPED_TRACE(text);
        ui.clear();
        type(o.lowEdit, QString::fromUtf8(text));
        ASSERT_EQ(ui.boxes.size(), 1u);
        EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(tk::kUIntPrompt));
        EXPECT_EQ(shown(o.lowEdit), "120");
        EXPECT_EQ(E(0x300C), 120);
    }
}

// The up arrow reports -1, the down arrow +1. L and H are typed first.
TEST_F(AnalogConfigTest, SpinsKeepTheSpanRising)
{
    struct Row {
        bool low; // which value is stepped
        int l, h, delta, expected;
    };
    // A step of one is applied first and then limited against the other value: a low of 12 over a
    // high of 10 would step up to 13 and lands on 10 - 1 = 9. Larger steps skip the limit too, so
    // 12 over 10 stays at 12 for +3.
    const Row rows[] = {
        {true, 5, 10, -1, 6},    {true, 9, 10, -1, 9}, // stops one below the high value
        {true, 12, 10, -1, 9},                         // pulled under it
        {true, 5, 10, +1, 4},    {true, 0, 10, +1, 0}, // stops at 0
        {true, 5, 10, -5, 5},                          // a held arrow's larger step moves nothing
        {true, 12, 10, +3, 12},  {false, 5, 4094, -1, 4095}, {false, 5, 4095, -1, 4095}, // stops at 4095
        {false, 5, 10, +1, 9},   {false, 9, 10, +1, 10}, // stops one above the low value
        {false, 12, 10, +1, 13},                         // pushed above it
        {false, 5, 10, +5, 10},
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _3AnalogConfig::kOutputs[k];
        for (const Row &r : rows) {
            SCOPED_TRACE(testing::Message() << "output " << k + 1 << (r.low ? " low " : " high ") << r.l << "/" << r.h
                                            << " delta " << r.delta);
            // Typing checks each value against 4095 but not against the other one, which is how
            // rows such as 12 over 10 can be set up at all.
            type(o.lowEdit, QString::number(r.l));
            type(o.highEdit, QString::number(r.h));
            page().userSpin(r.low ? o.lowSpin : o.highSpin, r.delta);
            const int edit = r.low ? o.lowEdit : o.highEdit;
            EXPECT_EQ(E(r.low ? o.control + 2 : o.control + 3), r.expected);
            EXPECT_EQ(shown(edit), QString::number(r.expected));
            // The value that is not stepped must stay as typed; the spin repairs a wrong order by
            // moving its own value alone.
            EXPECT_EQ(shown(r.low ? o.highEdit : o.lowEdit), QString::number(r.low ? r.h : r.l));
        }
    }
}

TEST_F(AnalogConfigTest, SpanThatDoesNotRiseRefusesTheWrite)
{
    struct Row {
        int output, low, high;
        const char *message; // nullptr: written
    };
    // Equal values are refused as well, so 99 under 100 is the closest span that is written.
    const Row rows[] = {
        {0, 100, 100, "模拟量输出1跨度设置错误\r\n请重新设置"},
        {0, 101, 100, "模拟量输出1跨度设置错误\r\n请重新设置"},
        {1, 100, 100, "模拟量输出2跨度设置错误\r\n请重新设置"},
        {0, 99, 100, nullptr},
        {1, 99, 100, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << "output " << r.output + 1 << " " << r.low << "/" << r.high);
        const Output &o = _3AnalogConfig::kOutputs[r.output];
        type(o.lowEdit, QString::number(r.low));
        type(o.highEdit, QString::number(r.high));
        // Cleared after the typing, so that the boxes and frames counted below belong to the
        // click.
        forgetHistory();
        page().userClick(Id::IDC_WRITE);
        if (r.message) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(r.message));
            EXPECT_EQ(ui.boxes[0].caption, "设置错误");
            EXPECT_EQ(st().reqAnalogWrite, 0);
            // Gives a wrongly started write time to put its frame on the line before the absence
            // of one is checked.
            tick(100);
            EXPECT_TRUE(writesAt(0x3006).isEmpty());
            type(o.lowEdit, "0"); // the next row starts from a rising span
            type(o.highEdit, "4095");
        } else {
            ASSERT_TRUE(tickUntil([this] { return !st().busyAnalogWrite; }));
            ASSERT_EQ(writesAt(0x3006).size(), 1);
            // The write starts at 0x3006 and an output takes four registers, so the low value sits
            // at index 2 for output 1 and at index 6 for output 2.
            EXPECT_EQ(writtenRegister(writesAt(0x3006)[0], 4 * r.output + 2), 99);
            EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
        }
    }
}

TEST_F(AnalogConfigTest, GroupTitlesAreLargeAndBlack)
{
    for (int id : {Id::IDC_TITLE_OUTPUT1, Id::IDC_TITLE_OUTPUT2}) {
        EXPECT_EQ(page().ctlColor(id).font, (tk::FontSpec{"黑体", 15}));
        EXPECT_EQ(page().ctlColor(id).textColor, (tk::Rgb{0, 0, 0}));
    }
    EXPECT_FALSE(page().ctlColor(1014).textColor.has_value()); // the filter list, not a title
}

} // namespace

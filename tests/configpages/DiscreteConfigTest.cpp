/*
 * Checks how the discrete page moves values between its controls, the edit image of Block3000 and
 * the simulated curtain, for both outputs. The five levels of an output are handled together as a
 * Levels value: typeLevels enters them through the edits, a test then steps a spin or presses
 * write, and editedLevels reads them back while comparing image and edits. Typing limits a value
 * to its range but leaves the order of the levels alone; the spins restore the order, and the
 * write button refuses levels that break it. The limits depend on ChannelCount, called N here,
 * which some tests lower on purpose.
 */
#include "ConfigPageFixture.h"

using pages::_4DiscreteConfig;

namespace {

using Id = _4DiscreteConfig::Id;
using Output = _4DiscreteConfig::Output;
using MemberOf = int Output::*;

// The five numbers of one output, in the order the page shows them.
struct Levels {
    int demodulation, lowHysteresis, lowThreshold, highThreshold, highHysteresis;
    // Compares all five numbers, so a single EXPECT_EQ also catches a level that moved when it
    // should not have.
    bool operator==(const Levels &) const = default;
};

// GoogleTest finds this operator and prints the levels by value when a comparison fails, instead
// of a dump of their bytes.
std::ostream &operator<<(std::ostream &os, const Levels &l)
{
    return os << "{" << l.demodulation << ", " << l.lowHysteresis << ", " << l.lowThreshold << ", " << l.highThreshold
              << ", " << l.highHysteresis << "}";
}

class DiscreteConfigTest : public ConfigPageFixture {
protected:
    void SetUp() override
    {
        ConfigPageFixture::SetUp();
        connectAndShow(kDiscretePage);
        // The limits expected in the tables, from 478 to 481, are worked out from 480 beams. With
        // another count the rows would fail for no fault of the page.
        ASSERT_EQ(st().ChannelCount, 480);
    }

    _4DiscreteConfig &page() { return dlg->page4(); }
    int sel(int id) { return page().ctl(id).curSel(); }
    QString shown(int edit) { return page().ctl(edit).text(); }
    void type(int edit, int value) { page().userEdit(edit, QString::number(value)); }

    // Same order as the members of Levels. typeLevels and editedLevels pair the two by index, so a
    // change of order in one place has to be made in the others.
    static constexpr MemberOf kEdits[5] = {&Output::demodulationEdit, &Output::lowHysteresisEdit,
                                           &Output::lowThresholdEdit, &Output::highThresholdEdit,
                                           &Output::highHysteresisEdit};

    // Types the five numbers (the high threshold below N, so that typing
    // does not move the high hysteresis).
    void typeLevels(const Output &o, const Levels &l)
    {
        // The high hysteresis comes last, so the value typed for it stands even when the high
        // threshold reaches N and moves it on the way.
        const int values[5] = {l.demodulation, l.lowHysteresis, l.lowThreshold, l.highThreshold, l.highHysteresis};
        for (int i = 0; i < 5; ++i)
            type(o.*kEdits[i], values[i]);
    }
    // The five numbers of the EditImage; each edit must show the same.
    Levels editedLevels(const Output &o)
    {
        const int c = o.control;
        // The registers are not in display order: the high hysteresis is at +3, ahead of the two
        // thresholds at +4 and +5. That is why c + 3 is read last here.
        const Levels l{E(c + 1), E(c + 2), E(c + 4), E(c + 5), E(c + 3)};
        const int values[5] = {l.demodulation, l.lowHysteresis, l.lowThreshold, l.highThreshold, l.highHysteresis};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shown(o.*kEdits[i]), QString::number(values[i])) << "edit " << o.*kEdits[i];
        return l;
    }
};

TEST_F(DiscreteConfigTest, RefreshShowsEveryFieldOfTheDevice)
{
    struct Row {
        int control;
        int state, polarity, mode, binding, type;
    };
    // 0x001D has bits 0, 2, 3 and 4 set: state, polarity and mode are 1, and a set bit 4 selects
    // binding item 0. Bit 1 is clear, so the type is 0. 0xFFE2 is the opposite in all five bits,
    // with bits 5-15 set to show that they do not disturb the lists.
    const Row rows[] = {
        {0x001D, 1, 1, 1, 0, 0},
        {0xFFE2, 0, 0, 0, 1, 1},
        {0x0008, 0, 0, 1, 1, 0},
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _4DiscreteConfig::kOutputs[k];
        for (const Row &r : rows) {
            SCOPED_TRACE(testing::Message() << "output " << k + 1 << " control " << std::hex << r.control);
            readFromCurtain(page(), Id::IDC_READ,
                            {{o.control, r.control},
                             {o.control + 1, 7},
                             {o.control + 2, 11},
                             {o.control + 3, 44},
                             {o.control + 4, 22},
                             {o.control + 5, 33}});
            EXPECT_EQ(sel(o.stateList), r.state);
            EXPECT_EQ(sel(o.polarityList), r.polarity);
            EXPECT_EQ(sel(o.modeList), r.mode);
            EXPECT_EQ(sel(o.bindingList), r.binding);
            // Output 1 has 0 as its type list, meaning there is none, so bit 1 is not looked up
            // for it.
            if (o.typeList) {
                EXPECT_EQ(sel(o.typeList), r.type);
            }
            // Five different values are read, so two registers swapped anywhere between curtain
            // and edit would show.
            EXPECT_EQ(editedLevels(o), (Levels{7, 11, 22, 33, 44}));
        }
    }
}

TEST_F(DiscreteConfigTest, EachSelectionEditsExactlyItsOwnBits)
{
    struct Row {
        MemberOf list;
        int index, before, after;
    };
    // Bit 1 of output 1 and bits 5-15 of both are carried in these patterns.
    const Row rows[] = {
        {&Output::stateList, 1, 0xFFE2, 0xFFE3},    {&Output::stateList, 0, 0xFFFF, 0xFFFE},
        {&Output::polarityList, 1, 0xFFE2, 0xFFE6}, {&Output::polarityList, 0, 0xFFFF, 0xFFFB},
        {&Output::modeList, 1, 0xFFE2, 0xFFEA},     {&Output::modeList, 0, 0xFFFF, 0xFFF7},
        {&Output::bindingList, 0, 0xFFE2, 0xFFF2},  {&Output::bindingList, 1, 0xFFFF, 0xFFEF},
        {&Output::typeList, 1, 0xFFE0, 0xFFE2},     {&Output::typeList, 0, 0xFFFF, 0xFFFD},
    };
    // Each list owns one bit: state 0, type 1, polarity 2, mode 3, binding 4. A row starts with
    // that bit opposite to the expected result, so a selection that does nothing fails. Binding is
    // inverted: item 0 turns 0xFFE2 into 0xFFF2.
    for (int k = 0; k < 2; ++k) {
        const Output &o = _4DiscreteConfig::kOutputs[k];
        for (const Row &r : rows) {
            const int list = o.*r.list;
            if (!list)
                continue; // output 1 has no type
            SCOPED_TRACE(testing::Message() << list << " item " << r.index);
            E(o.control) = r.before;
            // Taken just before the selection, to prove that the other registers of the block,
            // those of the other output included, stay as they were.
            const auto image = st().Block3000.EditImage;
            page().userSelect(list, r.index);
            EXPECT_EQ(E(o.control), r.after);
            for (int slot = 0; slot < Block3000Type::count; ++slot)
                if (slot != o.control - 0x3000) {
                    EXPECT_EQ(st().Block3000.EditImage[slot], image[slot]) << slot;
                }
        }
    }
}

TEST_F(DiscreteConfigTest, TypeOfOutput2SwitchesTheModeItemsAndKeepsTheMode)
{
    const Output &o = _4DiscreteConfig::kOutputs[1];
    const QStringList contact{"常闭（NC）", "常开（NO）"}, health{"健康（Health）", "报警（Alarm）"};
    ASSERT_EQ(page().ctl(o.modeList).items(), contact);

    // The mode is moved off item 0 before the type changes. Refilling a list can lose its
    // selection, and with item 0 a reset to the first item would go unnoticed. Switching back is
    // tried with the other mode.
    page().userSelect(o.modeList, 1);
    page().userSelect(o.typeList, 1); // "警告/健康状态"
    EXPECT_EQ(page().ctl(o.modeList).items(), health);
    EXPECT_EQ(sel(o.modeList), 1);
    page().userSelect(o.modeList, 0);
    page().userSelect(o.typeList, 0);
    EXPECT_EQ(page().ctl(o.modeList).items(), contact);
    EXPECT_EQ(sel(o.modeList), 0);
    // The type belongs to output 2 alone, so the mode items of output 1 must not follow it.
    EXPECT_EQ(page().ctl(_4DiscreteConfig::kOutputs[0].modeList).items(), contact);

    // A type read from the device changes the items only when the page is
    // shown again.
    readFromCurtain(page(), Id::IDC_READ, {{0x3014, 0x000B}});
    // 0x000B has bit 1 set, so the read selects type 1, yet the mode list keeps its contact items.
    // They are rebuilt in onInitDialog, which the test calls next.
    EXPECT_EQ(sel(o.typeList), 1);
    EXPECT_EQ(page().ctl(o.modeList).items(), contact);
    page().onInitDialog();
    EXPECT_EQ(page().ctl(o.modeList).items(), health);
}

TEST_F(DiscreteConfigTest, TypedLevelsStayWithinTheBeamArray)
{
    struct Row {
        int beams;
        MemberOf edit;
        int typed, shown;
        int highHysteresis; // afterwards; it starts at 300
    };
    // The upper limits rise by one from level to level: N-2 for the low hysteresis, N-1 for the
    // low threshold, N for the high threshold and N+1 for the high hysteresis, so the highest
    // values still fit in order. The demodulation has a fixed limit of 250. A high threshold that
    // reaches N also sets the high hysteresis to N+1: typing 480 moves it from 300 to 481, while
    // 479 leaves it at 300.
    const Row rows[] = {
        {480, &Output::demodulationEdit, 300, 250, 300},
        {480, &Output::demodulationEdit, 249, 249, 300},
        {480, &Output::lowHysteresisEdit, 500, 478, 300},
        {480, &Output::lowThresholdEdit, 500, 479, 300},
        {480, &Output::highThresholdEdit, 500, 480, 481},
        {480, &Output::highThresholdEdit, 480, 480, 481},
        {480, &Output::highThresholdEdit, 479, 479, 300},
        {480, &Output::highHysteresisEdit, 500, 481, 481},
        // Fewer than two beams: bounds that would fall below zero are 0.
        {1, &Output::lowHysteresisEdit, 5, 0, 300},
        {1, &Output::lowThresholdEdit, 5, 0, 300},
        {1, &Output::highThresholdEdit, 5, 1, 2},
        {1, &Output::highHysteresisEdit, 5, 2, 2},
        {0, &Output::lowHysteresisEdit, 5, 0, 300},
        {0, &Output::lowThresholdEdit, 5, 0, 300},
        {0, &Output::highThresholdEdit, 5, 0, 1},
        {0, &Output::highHysteresisEdit, 5, 1, 1},
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _4DiscreteConfig::kOutputs[k];
        for (const Row &r : rows) {
            const int edit = o.*r.edit;
            SCOPED_TRACE(testing::Message() << "N " << r.beams << " edit " << edit << " typed " << r.typed);
            // The full count is needed while 300 is typed; under the 0 or 1 beams of a previous
            // row it would be cut to 1 or 2. The row's own count is set only afterwards.
            st().ChannelCount = 480;
            type(o.highHysteresisEdit, 300);
            st().ChannelCount = r.beams;
            type(edit, r.typed);
            EXPECT_EQ(shown(edit), QString::number(r.shown));
            EXPECT_EQ(shown(o.highHysteresisEdit), QString::number(r.highHysteresis));
            EXPECT_EQ(E(o.control + 3), r.highHysteresis);
        }
    }
    // Values beyond a limit are corrected without a message; the prompt is kept for text that is
    // no number.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(DiscreteConfigTest, TextThatIsNoNumberIsRefusedAndTheEditReturns)
{
    const Output &o = _4DiscreteConfig::kOutputs[0];
    type(o.lowThresholdEdit, 42);
    page().userEdit(o.lowThresholdEdit, "4x");
    EXPECT_EQ(ui.texts(), QStringList{QString::fromUtf8(tk::kUIntPrompt)});
    EXPECT_EQ(shown(o.lowThresholdEdit), "42");
    // 0x3012 is the low threshold of output 1, its control word 0x300E plus 4. The refused text
    // must leave the register alone as well as the edit.
    EXPECT_EQ(E(0x3012), 42);
}

// The up arrow reports -1, the down arrow +1, a held arrow larger steps.
// Each row types the five numbers, steps one spin and expects all five.
TEST_F(DiscreteConfigTest, SpinsKeepTheLevelsInOrder)
{
    struct Row {
        const char *what;
        MemberOf spin;
        Levels before;
        int delta;
        Levels after;
    };
    using O = Output;
    // A step of one moves the level and then limits it against its neighbours; a larger step moves
    // nothing, but the limits still apply. So a low hysteresis of 10 at a low threshold of 10 goes
    // to 9 for -1, +1 and +4 alike. A threshold also takes its hysteresis along: stepping the low
    // threshold from 6 to 5 pulls the low hysteresis from 5 to 4, and stepping the high threshold
    // from 199 to 200 pushes the high hysteresis to 201. In the other direction a hysteresis
    // yields to its threshold and never moves it.
    const Row rows[] = {
        {"demodulation up", &O::demodulationSpin, {5, 5, 10, 100, 200}, -1, {6, 5, 10, 100, 200}},
        {"demodulation stops at 250", &O::demodulationSpin, {250, 5, 10, 100, 200}, -1, {250, 5, 10, 100, 200}},
        {"demodulation down", &O::demodulationSpin, {5, 5, 10, 100, 200}, +1, {4, 5, 10, 100, 200}},
        {"demodulation stops at 0", &O::demodulationSpin, {0, 5, 10, 100, 200}, +1, {0, 5, 10, 100, 200}},
        {"demodulation held", &O::demodulationSpin, {5, 5, 10, 100, 200}, -4, {5, 5, 10, 100, 200}},

        {"low hysteresis up", &O::lowHysteresisSpin, {2, 5, 10, 100, 200}, -1, {2, 6, 10, 100, 200}},
        {"low hysteresis stops below LT", &O::lowHysteresisSpin, {2, 9, 10, 100, 200}, -1, {2, 9, 10, 100, 200}},
        {"low hysteresis at LT, up", &O::lowHysteresisSpin, {2, 10, 10, 100, 200}, -1, {2, 9, 10, 100, 200}},
        {"low hysteresis at LT, down", &O::lowHysteresisSpin, {2, 10, 10, 100, 200}, +1, {2, 9, 10, 100, 200}},
        {"low hysteresis at LT, held", &O::lowHysteresisSpin, {2, 10, 10, 100, 200}, +4, {2, 9, 10, 100, 200}},
        {"low hysteresis down", &O::lowHysteresisSpin, {2, 5, 10, 100, 200}, +1, {2, 4, 10, 100, 200}},
        {"low hysteresis stops at 0", &O::lowHysteresisSpin, {2, 0, 10, 100, 200}, +1, {2, 0, 10, 100, 200}},
        {"low hysteresis held", &O::lowHysteresisSpin, {2, 5, 10, 100, 200}, -4, {2, 5, 10, 100, 200}},

        {"low threshold up", &O::lowThresholdSpin, {2, 5, 10, 100, 200}, -1, {2, 5, 11, 100, 200}},
        {"low threshold stops below HT", &O::lowThresholdSpin, {2, 5, 99, 100, 200}, -1, {2, 5, 99, 100, 200}},
        {"low threshold at HT", &O::lowThresholdSpin, {2, 5, 100, 100, 200}, +1, {2, 5, 99, 100, 200}},
        {"low threshold down", &O::lowThresholdSpin, {2, 5, 10, 100, 200}, +1, {2, 5, 9, 100, 200}},
        {"low threshold drags LH", &O::lowThresholdSpin, {2, 5, 6, 100, 200}, +1, {2, 4, 5, 100, 200}},
        {"low threshold stops at 1", &O::lowThresholdSpin, {2, 0, 1, 100, 200}, +1, {2, 0, 1, 100, 200}},
        {"low threshold raised to 1", &O::lowThresholdSpin, {2, 0, 0, 100, 200}, +1, {2, 0, 1, 100, 200}},
        {"low threshold held", &O::lowThresholdSpin, {2, 5, 10, 100, 200}, -4, {2, 5, 10, 100, 200}},
        {"low threshold held, LH above", &O::lowThresholdSpin, {2, 30, 10, 100, 200}, -4, {2, 9, 10, 100, 200}},

        {"high threshold up", &O::highThresholdSpin, {2, 5, 10, 100, 200}, -1, {2, 5, 10, 101, 200}},
        {"high threshold pushes HH", &O::highThresholdSpin, {2, 5, 10, 199, 200}, -1, {2, 5, 10, 200, 201}},
        {"high threshold stops at N", &O::highThresholdSpin, {2, 5, 10, 479, 481}, -1, {2, 5, 10, 480, 481}},
        {"high threshold at N", &O::highThresholdSpin, {2, 5, 10, 480, 481}, -1, {2, 5, 10, 480, 481}},
        {"high threshold down", &O::highThresholdSpin, {2, 5, 10, 100, 200}, +1, {2, 5, 10, 99, 200}},
        {"high threshold stops above LT", &O::highThresholdSpin, {2, 5, 10, 11, 200}, +1, {2, 5, 10, 11, 200}},
        {"high threshold at LT", &O::highThresholdSpin, {2, 5, 10, 10, 200}, -1, {2, 5, 10, 11, 200}},
        {"high threshold held, at LT", &O::highThresholdSpin, {2, 5, 10, 3, 200}, +4, {2, 5, 10, 11, 200}},

        {"high hysteresis up", &O::highHysteresisSpin, {2, 5, 10, 100, 200}, -1, {2, 5, 10, 100, 201}},
        {"high hysteresis stops at N+1", &O::highHysteresisSpin, {2, 5, 10, 100, 481}, -1, {2, 5, 10, 100, 481}},
        {"high hysteresis down", &O::highHysteresisSpin, {2, 5, 10, 100, 200}, +1, {2, 5, 10, 100, 199}},
        {"high hysteresis stops above HT", &O::highHysteresisSpin, {2, 5, 10, 100, 101}, +1, {2, 5, 10, 100, 101}},
        {"high hysteresis at HT", &O::highHysteresisSpin, {2, 5, 10, 100, 100}, +1, {2, 5, 10, 100, 101}},
        {"high hysteresis held", &O::highHysteresisSpin, {2, 5, 10, 100, 200}, -4, {2, 5, 10, 100, 200}},
    };
    for (int k = 0; k < 2; ++k) {
        const Output &o = _4DiscreteConfig::kOutputs[k];
        for (const Row &r : rows) {
            SCOPED_TRACE(testing::Message() << "output " << k + 1 << ": " << r.what);
            // Typing all five before each step makes a row independent of the one before it, and
            // can produce the disordered starting levels that some rows need.
            typeLevels(o, r.before);
            page().userSpin(o.*r.spin, r.delta);
            // Comparing all five shows the neighbours that had to move and also those that had to
            // stay.
            EXPECT_EQ(editedLevels(o), r.after);
        }
    }
}

// With no beams reported the arrows still never go below zero.
TEST_F(DiscreteConfigTest, SpinsWithoutBeamsStayAtZero)
{
    const Output &o = _4DiscreteConfig::kOutputs[0];
    typeLevels(o, {2, 0, 0, 0, 0});
    // Lowered only after the levels are typed, so the typing still runs under the full count.
    st().ChannelCount = 0;
    // With the high threshold at 0, the limit one below it would be -1; the low threshold stays at
    // 0 instead. The same holds for the low hysteresis under a low threshold of 0.
    page().userSpin(o.lowThresholdSpin, -1);
    page().userSpin(o.lowHysteresisSpin, -1);
    EXPECT_EQ(editedLevels(o), (Levels{2, 0, 0, 0, 0}));
    page().userSpin(o.highThresholdSpin, -1);
    // Staying one above the low threshold wins over the limit N here: the high threshold becomes 1
    // although N is 0, and the high hysteresis follows to 2.
    EXPECT_EQ(editedLevels(o), (Levels{2, 0, 0, 1, 2}));
}

TEST_F(DiscreteConfigTest, LevelsOutOfOrderRefuseTheWrite)
{
    struct Row {
        Levels first, second;
        const char *message; // nullptr: written
    };
    // The order must be strict from low hysteresis to high hysteresis: 10 and 10 is refused in the
    // first row, 200 and 200 in the second. In the third both outputs are wrong and one box
    // appears, naming output 1. The last row is written with output 1 at its outer limits: 250 for
    // the demodulation, 0 and 1 below, N and N+1 above.
    const Row rows[] = {
        {{2, 10, 10, 100, 200}, {2, 5, 10, 100, 200}, "离散量输出1数据设置错误\r\n请重新设置"},
        {{2, 5, 10, 100, 200}, {2, 5, 10, 200, 200}, "离散量输出2数据设置错误\r\n请重新设置"},
        {{2, 5, 100, 10, 200}, {2, 5, 10, 100, 50}, "离散量输出1数据设置错误\r\n请重新设置"}, // output 1 first
        {{250, 0, 1, 480, 481}, {0, 5, 10, 100, 200}, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.message ? r.message : "written");
        typeLevels(_4DiscreteConfig::kOutputs[0], r.first);
        typeLevels(_4DiscreteConfig::kOutputs[1], r.second);
        // The history is dropped after the typing, so the box counted below comes from the write
        // button.
        forgetHistory();
        page().userClick(Id::IDC_WRITE);
        if (r.message) {
            ASSERT_EQ(ui.boxes.size(), 1u);
            EXPECT_EQ(ui.boxes[0].text, QString::fromUtf8(r.message));
            EXPECT_EQ(ui.boxes[0].caption, "设置错误");
            // The check runs in the click, before a request is raised, so no tick is needed to see
            // the refusal.
            EXPECT_EQ(st().reqDiscreteWrite, 0);
        } else {
            ASSERT_TRUE(tickUntil([this] { return !st().busyDiscreteWrite; }));
            EXPECT_EQ(ui.texts(), QStringList{"设置成功"});
            // Two values at the ends of their ranges are followed into the curtain: the high
            // threshold of output 1, at 0x300E + 5, and the demodulation of output 2, at 0x3014 +
            // 1, where 0 must arrive as a valid number.
            EXPECT_EQ(curtain().reg(0x3013), 480);
            EXPECT_EQ(curtain().reg(0x3015), 0);
        }
    }
}

// Output 1 has no control for bit 1, so the bit has to survive the way from the curtain through
// the edit image and back. 0xF01B carries it together with bits 12-15; selecting state 0 clears
// bit 0 alone, which gives 0xF01A.
TEST_F(DiscreteConfigTest, OutputOneBitOneFromTheDeviceIsWrittenBackUnchanged)
{
    readFromCurtain(page(), Id::IDC_READ, {{0x300E, 0xF01B}});
    page().userSelect(_4DiscreteConfig::kOutputs[0].stateList, 0);
    page().userClick(Id::IDC_WRITE);
    ASSERT_TRUE(tickUntil([this] { return !st().busyDiscreteWrite; }));
    ASSERT_EQ(writesAt(0x300E).size(), 1);
    // Checked in the frame as well as in the curtain's register, so it is the value sent that is
    // proven and not just the one stored in the end.
    EXPECT_EQ(writtenRegister(writesAt(0x300E)[0], 0), 0xF01A);
    EXPECT_EQ(curtain().reg(0x300E), 0xF01A);
}

TEST_F(DiscreteConfigTest, GroupTitlesAreLargeAndBlack)
{
    for (int id : {Id::IDC_TITLE_OUTPUT1, Id::IDC_TITLE_OUTPUT2})
        EXPECT_EQ(page().ctlColor(id).font, (tk::FontSpec{"黑体", 15}));
    // The same control number can mean different things on different pages, so the title colour
    // must be decided per page and not by number alone.
    EXPECT_FALSE(page().ctlColor(1035).textColor.has_value()); // a spin here, a title on the system page
}

} // namespace

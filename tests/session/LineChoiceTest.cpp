/*
 * Follows the choice of address, baud rate, parity, IrDA and port from the object that holds it
 * out to what depends on it. The first tests use a LineChoice alone, with its file in a temporary
 * folder: saving and loading, positions outside a list, parity letters and listeners. The later
 * ones put it in a LoneSession, where a change must reach the engine's pace and link settings, and
 * where a simulated curtain answers only if the choice matches its own settings.
 */
#include "LoneSession.h"

#include <QFile>

namespace {

class LineChoiceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString comSet() const { return dir.path() + QStringLiteral("/ComSet.ini"); }
    QTemporaryDir dir;
};

TEST_F(LineChoiceTest, WhatIsSavedLoadsAgainAndIrdaIsClearAtEveryStart)
{
    LineChoice first(comSet());
    EXPECT_EQ(first.address(), 65); // a first start, before any file
    EXPECT_EQ(first.baudRate(), 19200);
    EXPECT_EQ(first.parityLetter(), 'n');
    // Positions count from 0 and addresses from 1, so position 11 is address 12. Baud position 2
    // is overridden by the IrDA choice below, which is why 9600 is what gets saved.
    first.chooseAddressIndex(11);
    first.chooseBaudIndex(2);
    first.chooseParityIndex(1);
    first.chooseIrda(true); // 9600
    ASSERT_TRUE(first.save().ok());

    LineChoice next(comSet());
    next.load();
    EXPECT_EQ(next.address(), 12);
    EXPECT_EQ(next.baudRate(), 9600);
    EXPECT_EQ(next.parityIndex(), 1);
    EXPECT_EQ(next.parityName(), QStringLiteral("奇校验")); // as the report's header names it
    // Only the IrDA flag is dropped on loading; the 9600 it forced was saved as an ordinary baud
    // rate and comes back.
    EXPECT_FALSE(next.irda());
    const engine::LinkSettings link = next.linkSettings();
    EXPECT_EQ(link.baudRate, 9600);
    EXPECT_EQ(link.parity, 'o');
}

// A list takes no position outside it: none is chosen, and a request would
// carry address 0.
TEST_F(LineChoiceTest, APositionOutsideItsListChoosesNone)
{
    LineChoice choice(comSet());
    // The address list runs from position 0 to 246 for addresses 1 to 247, so 247 is the first
    // position past its end. Position -1 then reads as address 0.
    choice.chooseAddressIndex(247);
    EXPECT_EQ(choice.addressIndex(), -1);
    EXPECT_EQ(choice.address(), 0);
    // Each argument is handled on its own: position 4 gives address 5, the missing baud rate
    // changes nothing, and parity 3 is off the list, so its letter falls back to 'n' while its
    // name is empty.
    choice.chooseSettings(4, std::nullopt, 3);
    EXPECT_EQ(choice.address(), 5);
    EXPECT_EQ(choice.baudRate(), 19200); // no baud index: as it was
    EXPECT_EQ(choice.parityIndex(), -1);
    EXPECT_EQ(choice.parityLetter(), 'n');
    EXPECT_EQ(choice.parityName(), QString());
    choice.chooseBaudIndex(-1);
    EXPECT_EQ(choice.baudRate(), 9600);
}

// One row of the parity mapping. Going there and back is not exact for positions off the list: 3
// gives 'n', and 'n' gives 0.
struct Parity {
    int index;
    char letter;
    int indexOfLetter; // the position the letter gives back
};

class ParityLetterTest : public ::testing::TestWithParam<Parity> {};

TEST_P(ParityLetterTest, OneMappingBothWays)
{
    EXPECT_EQ(LineChoice::parityLetter(GetParam().index), GetParam().letter);
    EXPECT_EQ(LineChoice::parityIndexOf(GetParam().letter), GetParam().indexOfLetter);
}

INSTANTIATE_TEST_SUITE_P(Table, ParityLetterTest,
                         ::testing::Values(Parity{0, 'n', 0}, Parity{1, 'o', 1}, Parity{2, 'e', 2}, Parity{3, 'n', 0},
                                           Parity{-1, 'n', 0}));

// The listeners hear what changed, and nothing when nothing did.
TEST_F(LineChoiceTest, ListenersHearWhatChanged)
{
    LineChoice choice(comSet());
    ChoiceWatcher watcher(choice);
    // Position 64 is the starting address 65 and baud position 1 the starting 19200, so both calls
    // choose what is already chosen.
    choice.chooseAddressIndex(64); // as it is
    choice.chooseBaudIndex(1);     // as it is
    EXPECT_TRUE(watcher.seen.empty());
    choice.chooseIrda(true);
    ASSERT_EQ(watcher.seen.size(), 1u);
    // The parts are bit flags. Moving from 19200 to 9600 along with IrDA arrives as a single call
    // carrying both, not as two.
    EXPECT_EQ(watcher.seen[0].parts, LineChoice::Irda | LineChoice::Baud);
    EXPECT_EQ(watcher.seen[0].baudIndex, 0);
    choice.chooseIrda(false); // the baud rate stays at 9600
    ASSERT_EQ(watcher.seen.size(), 2u);
    EXPECT_EQ(watcher.seen[1].parts, LineChoice::Irda);
    EXPECT_EQ(choice.baudRate(), 9600);

    ChoiceWatcher gone(choice);
    // The watcher's destructor removes it a second time, so removeListener has to accept a
    // listener that is no longer registered.
    choice.removeListener(&gone);
    choice.choosePort(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(watcher.seen.back().parts, LineChoice::Port);
    EXPECT_TRUE(gone.seen.empty());
}

// The engine's pace follows the IrDA choice, from one rule: the adapter
// answers slowly and polls by slots whatever the live refresh.
TEST_F(LineChoiceTest, TheSessionsPaceFollowsIrda)
{
    LoneSession lone(dir.path());
    SharedState &st = lone.st();
    lone.session->engine().setLiveRefresh(engine::TransactionEngine::LiveRefresh::Fast);
    EXPECT_EQ(lone.choice().pace(), (LineChoice::Pace{30, 500, 30}));
    // An arbitrary value, so that the 500 expected below can only have been written by the IrDA
    // choice.
    st.ReplyTimeoutTicks = 77;

    lone.choice().chooseIrda(true);
    EXPECT_EQ(st.irdaMode, 1);
    EXPECT_EQ(st.PollIntervalTicks, 50);
    EXPECT_EQ(st.ProbeIntervalTicks, 50);
    EXPECT_EQ(st.ReplyTimeoutTicks, 500);
    // IrDA overrides the Fast live refresh set above without clearing it: the line counts as fast
    // again once IrDA is off.
    EXPECT_FALSE(lone.session->engine().fastLine());
    EXPECT_EQ(lone.session->engine().host().linkSettings().baudRate, 9600);

    lone.choice().chooseIrda(false);
    EXPECT_EQ(st.irdaMode, 0);
    EXPECT_EQ(st.PollIntervalTicks, 30);
    EXPECT_EQ(st.ProbeIntervalTicks, 30);
    EXPECT_TRUE(lone.session->engine().fastLine());
}

// Every request goes out at the address, baud rate and parity chosen: a
// curtain answers only there.
struct Reached {
    // The address is the real one, turned into a position by the test, while baud rate and parity
    // are given as list positions.
    const char *name;
    int address, baudIndex, parityIndex;
    bool connects;
};

class LineChoiceReachTest : public ::testing::TestWithParam<Reached> {};

TEST_P(LineChoiceReachTest, TheConnectGoesWhereTheChoicePoints)
{
    QTemporaryDir dir;
    // The curtain's address 12, rate 38400 and parity 2 correspond to the row 12, 2, 2. Each of
    // the other rows differs from it in exactly one value, so a failed connect points to that
    // value.
    sim::CurtainSettings curtain;
    curtain.address = 12;
    curtain.baudRate = 38400;
    curtain.parity = 2;
    LoneSession lone(dir.path(), curtain);
    lone.choice().chooseAddressIndex(GetParam().address - 1);
    lone.choice().chooseBaudIndex(GetParam().baudIndex);
    lone.choice().chooseParityIndex(GetParam().parityIndex);
    EXPECT_EQ(lone.connect(), GetParam().connects);
    ASSERT_FALSE(lone.frontEnd.ended.empty());
    EXPECT_EQ(lone.frontEnd.ended.back().op, engine::Op::Connect);
    // A mismatch shows up as silence, so the connect ends by its time-out.
    EXPECT_EQ(lone.frontEnd.ended.back().ending,
              GetParam().connects ? engine::Ending::Completed : engine::Ending::TimedOut);
    ASSERT_FALSE(lone.line->writtenFrames().isEmpty());
    // The first byte of a Modbus frame is the address. It is checked for failed connects too,
    // which proves the request went out where the choice pointed. The cast keeps addresses above
    // 127 from turning negative where char is signed.
    EXPECT_EQ(quint8(lone.line->writtenFrames().first()[0]), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(Table, LineChoiceReachTest,
                         ::testing::Values(Reached{"its_line", 12, 2, 2, true},
                                           Reached{"another_address", 13, 2, 2, false},
                                           Reached{"another_rate", 12, 1, 2, false},
                                           Reached{"another_parity", 12, 2, 1, false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

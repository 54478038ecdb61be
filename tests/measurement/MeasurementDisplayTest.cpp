// The measurement page's refresh: every field from the register images,
// the counts, the number formats, the running extremes and the grid.

#include "MeasurementFixture.h"

#include <vector>

using namespace meas;

namespace {

// Writes values straight into the register images, calls RefreshPage and compares the texts and
// grid cells that result, without connecting to a curtain. The three helpers cover the refresh
// itself and the two registers that shape much of the page: the scan mode selects the number
// format, and the channel count limits which beams are counted and drawn. Register values and
// running extremes persist between refreshes within a test, so the order of steps matters in the
// tests that refresh repeatedly.
class MeasurementDisplayTest : public MeasurementFixture {
protected:
    void refresh() { page().RefreshPage(); }
    // The scan mode sits in the low byte; the high byte is set as well, so a refresh that used the
    // whole register would not find the mode.
    void setScanMode(int code) { st().Block3000.dev(0x3000) = 0x0100 | code; }
    void setChannelCount(int count) { st().Block4000.dev(0x4002) = count; }
};

// channelCount is the raw register value, cellsShown what remains of it after limiting to the
// grid's 480 cells.
struct ChannelCase {
    int channelCount;
    int cellsShown;
    std::vector<const char *> labels; // rows 0.. as far as given; the rest " "
};

TEST_F(MeasurementDisplayTest, ChannelCountSetsCellsLabelsAndCounts)
{
    const std::vector<const char *> full{"1-48",    "49-96",   "97-144",  "145-192", "193-240",
                                         "241-288", "289-336", "337-384", "385-432", "433-480"};
    // Row 0 keeps a label even without beams, hence 1-0. A row that is partly filled ends at the
    // last beam present, so 49 beams give 49-49.
    const ChannelCase cases[] = {
        {0, 0, {"1-0"}},
        {48, 48, {"1-48"}},
        {49, 49, {"1-48", "49-49"}},
        {60, 60, {"1-48", "49-60"}},
        {480, 480, full},
        // More beams than the grid holds: clamped to its 480 cells.
        {600, 480, full},
    };
    for (const ChannelCase &c : cases) {
        SCOPED_TRACE(c.channelCount);
        setChannelCount(c.channelCount);
        // One blocked beam makes the blocked and clear counts differ from the total. With no beams
        // there is nothing to block.
        if (c.channelCount > 0)
            blockInImage(0);
        refresh();

        // The stored count keeps the raw 600; the limit of 480 applies to the cells and the
        // displayed totals.
        EXPECT_EQ(st().ChannelCount, c.channelCount);
        EXPECT_EQ(countCells(res::BeamBitmapEmpty), res::kBeamCells - c.cellsShown);
        for (int r = 0; r < res::kBeamRows; ++r)
            EXPECT_EQ(rowLabel(r), r < int(c.labels.size()) ? QString::fromUtf8(c.labels[r]) : QStringLiteral(" "))
                << "row " << r;
        const int blocked = c.channelCount > 0 ? 1 : 0;
        EXPECT_EQ(text(IDC_TOTAL_COUNT), QString::number(c.cellsShown));
        EXPECT_EQ(text(IDC_BLOCKED_COUNT), QString::number(blocked));
        EXPECT_EQ(text(IDC_CLEAR_COUNT), QString::number(c.cellsShown - blocked));
        EXPECT_EQ(text(IDC_MASKED_COUNT), QStringLiteral("0"));
    }
}

// One register value and the text it should give in the named scan mode, the same for all four
// fields tested.
struct FormatCase {
    int scanMode;
    int reg;
    const char *shown;
};

TEST_F(MeasurementDisplayTest, DirectScanShowsWholeUnitsOtherModesTwoDecimals)
{
    // Registers count quarter units: 401 / 4 = 100.25, cut to 100 in mode 1 without rounding, as 3
    // showing 0 confirms. Modes 0 and 12 format like mode 2, and 65535 is taken as unsigned.
    const FormatCase cases[] = {
        {1, 401, "100"}, {2, 401, "100.25"}, {1, 3, "0"}, {2, 3, "0.75"}, {12, 3, "0.75"}, {0, 65535, "16383.75"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(c.shown);
        setScanMode(c.scanMode);
        st().Block4000.dev(0x400C) = c.reg;
        st().Block4000.dev(0x400D) = c.reg;
        st().Block4100.dev(0x4100) = c.reg;
        st().Block4100.dev(0x4113) = c.reg;
        refresh();
        const QString shown = QString::fromUtf8(c.shown);
        EXPECT_EQ(text(IDC_VALUE1), shown);
        EXPECT_EQ(text(IDC_VALUE2), shown);
        EXPECT_EQ(text(1034), shown); // FBB
        EXPECT_EQ(text(1557), shown); // O3LBB
    }
}

TEST_F(MeasurementDisplayTest, AnalogPeaksAreRawIntegers)
{
    setScanMode(2);
    // Mode 2 would show a quarter-unit value as 1023.75, so 4095 proves that peaks bypass the
    // scaling.
    st().Block4100.dev(0x4114) = 4095;
    st().Block4100.dev(0x4115) = 17;
    refresh();
    EXPECT_EQ(text(IDC_AO1_PEAK), QStringLiteral("4095"));
    EXPECT_EQ(text(IDC_AO2_PEAK), QStringLiteral("17"));
}

// kestra-cli's watch prints the fields from the values the page shows: for
// every name it takes, the same text as the page's control.
TEST_F(MeasurementDisplayTest, EveryNamedFieldShowsWhatItsControlShows)
{
    setScanMode(2);
    st().Block4100.dev(0x4100) = 4 * 123 + 1;
    st().Block4100.dev(0x4114) = 4095;
    refresh();
    const MeasurementFields &fields = page().fields();
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        EXPECT_EQ(fields.shown(*MeasurementNames::name(code)), text(kValueBoxIds[code - 1])) << code;
    const std::pair<const char *, int> others[] = {{"AO1Peak", IDC_AO1_PEAK},      {"AO2Peak", IDC_AO2_PEAK},
                                                   {"blocked", IDC_BLOCKED_COUNT}, {"clear", IDC_CLEAR_COUNT},
                                                   {"masked", IDC_MASKED_COUNT},   {"total", IDC_TOTAL_COUNT}};
    QStringList names;
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        names << *MeasurementNames::name(code);
    for (const auto &[name, id] : others) {
        EXPECT_EQ(fields.shown(QLatin1String(name)), text(id)) << name;
        names << QLatin1String(name);
    }
    EXPECT_EQ(fields.shown(QStringLiteral("nonsense")), std::nullopt);
    // The list watch takes and its help names are these.
    EXPECT_EQ(MeasurementFields::names(), names);
}

TEST_F(MeasurementDisplayTest, UnknownScanModeKeepsTheLastName)
{
    setScanMode(1);
    refresh();
    EXPECT_EQ(text(IDC_SCAN_MODE), QStringLiteral("直扫"));
    // Code 12 has no name, so the previous text must survive the refresh; code 9 then shows that
    // the field still updates.
    setScanMode(12);
    refresh();
    EXPECT_EQ(text(IDC_SCAN_MODE), QStringLiteral("直扫"));
    setScanMode(9);
    refresh();
    EXPECT_EQ(text(IDC_SCAN_MODE), QStringLiteral("校准"));
}

TEST_F(MeasurementDisplayTest, BeamSpacingAndWorkState)
{
    const std::pair<int, const char *> spacings[] = {
        {5, "5.0mm"}, {10, "10.0mm"}, {20, "20.0mm"}, {15, "Error"}, {0x0A05, "5.0mm"}, {0, "Error"},
    };
    for (const auto &[code, shown] : spacings) {
        st().Block4000.dev(0x4009) = code;
        refresh();
        EXPECT_EQ(text(IDC_BEAM_SPACING), QString::fromUtf8(shown)) << code;
    }
    const std::pair<int, const char *> states[] = {
        {0x0100, "系统工作异常"},
        {0x00FF, "系统工作正常"},
        {0x0B00, "系统工作异常"},
        {0, "系统工作正常"},
    };
    for (const auto &[reg, shown] : states) {
        st().Block4000.dev(0x4005) = reg;
        refresh();
        EXPECT_EQ(text(IDC_WORK_STATE), QString::fromUtf8(shown)) << reg;
    }
}

TEST_F(MeasurementDisplayTest, NamesFollowTheSelectionRegister)
{
    EXPECT_EQ(text(IDC_NAME1), QString()); // nothing before the first refresh
    // The low byte selects the first name and the high byte the second: 1 gives FBB and 2 gives
    // LBB.
    st().Block3000.dev(0x3003) = 0x0201;
    refresh();
    EXPECT_EQ(text(IDC_NAME1), QStringLiteral("FBB"));
    EXPECT_EQ(text(IDC_NAME2), QStringLiteral("LBB"));

    // Low byte 0x16 is 22 and leaves the first label alone, while high byte 0 is a valid choice
    // with its own text.
    st().Block3000.dev(0x3003) = 0x0016; // 22 has no name: the label stays
    refresh();
    EXPECT_EQ(text(IDC_NAME1), QStringLiteral("FBB"));
    EXPECT_EQ(text(IDC_NAME2), QStringLiteral("禁止"));

    st().Block3000.dev(0x3003) = 0x1413; // codes above the configurable 14
    refresh();
    EXPECT_EQ(text(IDC_NAME1), QStringLiteral("O3FBB"));
    EXPECT_EQ(text(IDC_NAME2), QStringLiteral("O3LBB"));
}

TEST_F(MeasurementDisplayTest, ExtremesRunWhileBeamsAreBlockedAndRestartWhenClear)
{
    setScanMode(2);
    setChannelCount(48);
    auto scan = [&](bool anyBlocked, int reg1, int reg2) {
        st().Block4000.dev(0x400E) = anyBlocked ? 1 : 0;
        st().Block4000.dev(0x400C) = reg1;
        st().Block4000.dev(0x400D) = reg2;
        refresh();
    };
    auto extremes = [&] { return QStringList{text(IDC_MAX1), text(IDC_MIN1), text(IDC_MAX2), text(IDC_MIN2)}; };

    scan(true, 400, 40); // the first blocked scan starts both extremes at its values
    EXPECT_EQ(extremes(), (QStringList{"100.00", "100.00", "10.00", "10.00"}));
    scan(true, 404, 20);
    EXPECT_EQ(extremes(), (QStringList{"101.00", "100.00", "10.00", "5.00"}));

    scan(false, 0, 0); // nothing blocked: the boxes keep their texts
    EXPECT_EQ(extremes(), (QStringList{"101.00", "100.00", "10.00", "5.00"}));
    EXPECT_TRUE(st().MeasExtremes.restart);

    scan(true, 200, 30); // and the next blocked scan starts afresh
    EXPECT_EQ(extremes(), (QStringList{"50.00", "50.00", "7.50", "7.50"}));

    setScanMode(1);
    scan(true, 203, 30);
    EXPECT_EQ(extremes(), (QStringList{"50", "50", "7", "7"}));
}

TEST_F(MeasurementDisplayTest, BlockedAndMaskedBeamCountsTwiceAndIsDrawnMasked)
{
    setChannelCount(48);
    blockInImage(5);
    maskOnDevice(5);
    blockInImage(6);
    maskOnDevice(7);
    refresh();

    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("2"));
    EXPECT_EQ(text(IDC_MASKED_COUNT), QStringLiteral("2"));
    // The clear count is 48 - 2 blocked - 2 masked = 44, so beam index 5 is subtracted twice,
    // while the grid has just three cells that are not clear.
    EXPECT_EQ(text(IDC_CLEAR_COUNT), QStringLiteral("44")); // though 45 cells are green
    EXPECT_EQ(countCells(res::BeamBitmapClear), 45);
    EXPECT_EQ(bitmap(5), res::BeamBitmapMasked);
    EXPECT_EQ(bitmap(6), res::BeamBitmapBlocked);
    EXPECT_EQ(bitmap(7), res::BeamBitmapMasked);
}

TEST_F(MeasurementDisplayTest, BitsBeyondTheBeamCountAreNeitherCountedNorDrawn)
{
    setChannelCount(20);
    st().Block4000.dev(0x400F) = 0xFFFF; // beams 16..31 blocked, 20..31 absent
    st().Block3000.dev(0x302B) = 0xFFFF; // a mask far beyond the last beam
    refresh();
    // Of the 16 bits set in 0x400F, indexes 16 to 19 lie below the count of 20, which leaves 4.
    EXPECT_EQ(text(IDC_BLOCKED_COUNT), QStringLiteral("4"));
    EXPECT_EQ(text(IDC_MASKED_COUNT), QStringLiteral("0"));
    EXPECT_EQ(bitmap(19), res::BeamBitmapBlocked);
    EXPECT_EQ(bitmap(20), res::BeamBitmapEmpty);
}

TEST_F(MeasurementDisplayTest, LivePollingLeavesCellsBeyondTheCountAsTheyWere)
{
    setChannelCount(480);
    refresh();
    setChannelCount(48);
    // With polling on, the refresh skips cells and row labels past the new count, so those drawn
    // for 480 beams remain.
    st().busyLivePoll = 1;
    refresh();
    EXPECT_EQ(bitmap(100), res::BeamBitmapClear);
    EXPECT_EQ(rowLabel(9), QStringLiteral("433-480"));

    // The first refresh after polling clears the leftovers, with the count register still at 48.
    st().busyLivePoll = 0;
    refresh();
    EXPECT_EQ(bitmap(100), res::BeamBitmapEmpty);
    EXPECT_EQ(rowLabel(9), QStringLiteral(" "));
}

} // namespace

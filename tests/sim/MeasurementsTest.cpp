#include "SimFrames.h"

#include "sim/Curtain.h"
#include "sim/Measurements.h"

#include <gtest/gtest.h>

#include <array>

using simtest::beams;

namespace {

// Expected values in code order: FBB LBB TBB TRN CBB FBM LBM TBM CBM MBB OD ID
// CFBB CLBB O1FBB O1LBB O2FBB O2LBB O3FBB O3LBB, quarter-beam units.
using Values = std::array<int, 20>;

struct PatternCase {
    const char *name;
    int beamCount;
    QBitArray blocked;
    QBitArray masked;
    Values expected;
};

class MeasurementPatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(MeasurementPatterns, ValuesFollowTheBeams)
{
    const PatternCase &c = GetParam();
    const sim::Measurements m = sim::Measurements::compute(c.blocked, c.masked, c.beamCount);
    for (int code = 1; code <= 20; ++code)
        EXPECT_EQ(m.value(code), c.expected[code - 1]) << c.name << ", code " << code;
}

const PatternCase kPatterns[] = {
    {"empty", 480, beams(480, {}), beams(480, {}), {0, 0, 0, 0, 0, 4, 1920, 1920, 1920, 0,
                                                    0, 0, 0, 0, 0, 0, 0,    0,    0,    0}},
    {"one_beam", 480, beams(480, {{9, 9}}), beams(480, {}), {40, 40, 4,  8,  4,  4,  1920, 1916, 1880, 40,
                                                             4,  0,  40, 40, 40, 40, 0,    0,    0,    0}},
    {"one_run", 480, beams(480, {{100, 149}}), beams(480, {}), {404, 600, 200, 8,   200, 4,   1920, 1720, 1320, 502,
                                                                200, 0,   404, 600, 404, 600, 0,    0,    0,    0}},
    {"two_objects", 100, beams(100, {{10, 19}, {40, 44}}), beams(100, {}), {44,  180, 60,  16,  40, 4,  400,
                                                                            340, 220, 112, 140, 80, 44, 80,
                                                                            44,  80,  164, 180, 0,  0}},
    // Masked beams drop out: beam 11 no longer starts the object, beam 16 does
    // not split it, and the masked beams between the objects are not made.
    {"masked",
     100,
     beams(100, {{10, 19}, {40, 44}}),
     beams(100, {{10, 10}, {15, 15}, {30, 35}, {42, 42}}),
     {48, 180, 48, 16, 32, 4, 400, 316, 220, 114, 136, 56, 48, 80, 48, 80, 164, 180, 0, 0}},
    // Four objects: only the first three have edges; of two equal longest
    // runs the first is the largest.
    {"four_objects", 48, beams(48, {{2, 2}, {5, 6}, {9, 9}, {20, 21}}), beams(48, {}), {12,  88,  24, 32, 8,  4,  192,
                                                                                        168, 104, 50, 80, 56, 24, 28,
                                                                                        12,  12,  24, 28, 40, 40}},
    {"no_beams", 0, beams(0, {}), beams(0, {}), {}},
    {"all_blocked_480", 480, beams(480, {{0, 479}}), beams(480, {}), {4,    1920, 1920, 0,    1920, 0,    0, 0, 0, 962,
                                                                      1920, 0,    4,    1920, 4,    1920, 0, 0, 0, 0}},
    {"all_masked", 480, beams(480, {{0, 479}}), beams(480, {{0, 479}}), {}},
};

INSTANTIATE_TEST_SUITE_P(Table, MeasurementPatterns, testing::ValuesIn(kPatterns),
                         [](const testing::TestParamInfo<PatternCase> &info) { return info.param.name; });

// The registers carry what the measurements say, and the two displayed
// measurements follow the selection in 0x3003.
TEST(CurtainMeasurements, RegistersCarryTheScan)
{
    sim::Curtain curtain;
    curtain.setBlockedBeams(beams(480, {{100, 149}, {300, 309}}));
    EXPECT_EQ(curtain.reg(0x400E + 100 / 16), 0xFFF0); // beams 100..111 of register 6
    EXPECT_EQ(curtain.reg(0x4100), 404);               // FBB
    EXPECT_EQ(curtain.reg(0x4113), 0);                 // O3LBB
    EXPECT_EQ(curtain.reg(0x400C), 404);               // displayed 1: FBB
    EXPECT_EQ(curtain.reg(0x400D), 1240);              // displayed 2: LBB

    curtain.setRegister(0x3003, 0x0B03); // TBB and OD
    curtain.scan();
    EXPECT_EQ(curtain.reg(0x400C), 240);
    EXPECT_EQ(curtain.reg(0x400D), 840);
    curtain.setRegister(0x3003, 0x1500); // none and a code above 20
    curtain.scan();
    EXPECT_EQ(curtain.reg(0x400C), 0);
    EXPECT_EQ(curtain.reg(0x400D), 0);
}

TEST(CurtainMeasurements, MaskAndBeamCountBoundTheScan)
{
    sim::Curtain curtain;
    curtain.setBlockedBeams(beams(480, {{10, 19}, {470, 479}}));
    curtain.setMaskedBeams(beams(480, {{10, 19}}));
    EXPECT_EQ(curtain.reg(0x4100), 4 * 471);
    EXPECT_EQ(curtain.reg(0x301A), 0xFC00); // the mask is stored in Block3000

    curtain.setBeamCount(60);
    EXPECT_EQ(curtain.reg(0x4002), 60);
    EXPECT_EQ(curtain.reg(0x4000), 60);
    EXPECT_EQ(curtain.reg(0x4101), 0); // the far object is beyond the array
    EXPECT_EQ(curtain.reg(0x402B), 0);
}

TEST(CurtainScene, ObjectsMoveDeterministically)
{
    sim::CurtainSettings settings;
    settings.sceneSeed = 7;
    sim::Curtain first(settings), second(settings);
    const QBitArray atStart = first.blockedBeams();
    EXPECT_GT(first.reg(0x4102), 0); // something is in the light
    for (int k = 0; k < 250; ++k) {
        first.advance(8);
        second.advance(8);
    }
    EXPECT_EQ(first.blockedBeams(), second.blockedBeams());
    EXPECT_NE(first.blockedBeams(), atStart);

    settings.sceneSeed = 8;
    sim::Curtain other(settings);
    EXPECT_NE(other.blockedBeams(), atStart);
}

TEST(CurtainOutputs, AnalogAndDiscreteFollowTheDisplayedMeasurement)
{
    sim::Curtain curtain;                              // AO1 and DO1 on measurement 1 (FBB), window 96..384 beams
    curtain.setBlockedBeams(beams(480, {{239, 260}})); // FBB = beam 240, half way
    curtain.advance(30);                               // past the demodulation count
    EXPECT_NEAR(curtain.reg(0x4007), 2048, 2);
    EXPECT_TRUE(curtain.reg(0x4006) & 0x0100);

    curtain.setRegister(0x3006, 0x0046);            // AO1 falling
    curtain.setBlockedBeams(beams(480, {{9, 20}})); // FBB = beam 10, outside the window
    curtain.advance(30);
    EXPECT_NEAR(curtain.reg(0x4007), 4095 - 4095 * 10 / 480, 2);
    EXPECT_FALSE(curtain.reg(0x4006) & 0x0100);

    curtain.setRegister(0x3006, 0x0006); // AO1 disabled
    curtain.advance(10);
    EXPECT_EQ(curtain.reg(0x4007), 0);
}

} // namespace

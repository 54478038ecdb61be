/*
 * Feeds the object finder samples drawn as rows of characters and compares the objects it reports.
 * samplesOf() turns the rows into timed bit masks, so row and column give the expected times and
 * beams. The table runs whole lists through findAll() under different rules. The later tests feed
 * samples singly through take() and finish(), and check which sample an object's values come from.
 */
#include "monitor/ObjectFinder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using monitor::BeamSample;
using monitor::FoundObject;
using monitor::ObjectFinder;
using monitor::ObjectRule;

namespace {

// A sample a string, a character a beam: X blocked, M masked (the curtain
// reports it blocked as well), . clear; a sample every 100 ms.
std::vector<BeamSample> samplesOf(const std::vector<std::string> &rows)
{
    std::vector<BeamSample> samples;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        BeamSample s;
        // Row r lies at 1000 + 100 * r ms, so row 3 is the 1300 of the expected times.
        s.timeMs = 1000 + 100 * std::int64_t(r);
        s.beamCount = int(rows[r].size());
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            // Sixteen beams share a word: column 5 is bit 5 of word 0, column 17 is bit 1 of word
            // 1.
            const int bit = 1 << (i % 16);
            if (rows[r][i] == 'X' || rows[r][i] == 'M')
                s.blocked[i / 16] |= bit;
            if (rows[r][i] == 'M')
                s.masked[i / 16] |= bit;
        }
        samples.push_back(s);
    }
    return samples;
}

// startMs and endMs are the times of the first and last samples that hold the object, and beams
// count from 1. Clear samples inside a bridged gap are not counted: blocked rows at 1100 and 1300
// give samples 2.
struct Expected {
    std::int64_t startMs, endMs;
    int samples, firstBeam, lastBeam, minExtent, maxExtent;
    double meanExtent;
    bool cutAtStart = false, cutAtEnd = false;
};

struct Case {
    const char *name;
    std::vector<std::string> rows;
    // In order: the fewest blocked beams, the clear samples and the milliseconds that end an
    // object. An empty rule takes the defaults.
    ObjectRule rule;
    std::vector<Expected> objects;
};

} // namespace

TEST(ObjectFinder, FindsTheObjectsOfATable)
{
    // With 300 ms asked, the clear samples at 1100 and 1200 leave 1000 and 1300 one object, while
    // those from 1400 to 1600 part off 1700. One clear sample after the last object is enough for
    // cutAtEnd to be false, even if the gap is still too short.
    const Case cases[] = {
        {"no samples", {}, {}, {}},
        {"clear throughout", {"....", "...."}, {}, {}},
        {"one object, extents over its samples",
         {"......", ".XX...", ".XXXX.", "..X...", "......"},
         {},
         {{1100, 1300, 3, 2, 5, 1, 4, 7.0 / 3}}},
        {"a one-sample gap parts two objects by default",
         {"......", "XX....", "......", "...XX.", "......"},
         {},
         {{1100, 1100, 1, 1, 2, 2, 2, 2}, {1300, 1300, 1, 4, 5, 2, 2, 2}}},
        {"a gap shorter than the samples asked belongs to the object",
         {"......", "XX....", "......", "...XX.", "......", "......", "X.....", "......"},
         {1, 2, 0},
         {{1100, 1300, 2, 1, 5, 2, 2, 2}, {1600, 1600, 1, 1, 1, 1, 1, 1}}},
        {"a gap shorter than the time asked belongs to the object",
         {"X...", "....", "....", "X...", "....", "....", "....", "X...", "...."},
         {1, 1, 300},
         {{1000, 1300, 2, 1, 1, 1, 1, 1, true}, {1700, 1700, 1, 1, 1, 1, 1, 1}}},
        {"fewer blocked beams than asked make no object",
         {"....", "XX..", "XXX.", "X...", "...."},
         {3, 1, 0},
         {{1200, 1200, 1, 1, 3, 3, 3, 3}}},
        {"masked beams count for nothing", {"MM..", "MM..", "MMX."}, {}, {{1200, 1200, 1, 3, 3, 1, 1, 1, false, true}}},
        {"objects at the first and the last sample are cut there",
         {"XX..", "....", "..XX"},
         {},
         {{1000, 1000, 1, 1, 2, 2, 2, 2, true, false}, {1200, 1200, 1, 3, 4, 2, 2, 2, false, true}}},
        {"an object over every sample", {"X...", ".X.."}, {}, {{1000, 1100, 2, 1, 2, 1, 1, 1, true, true}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<FoundObject> found = ObjectFinder::findAll(samplesOf(c.rows), c.rule);
        // Must stop the test on a mismatch, because the loop indexes c.objects by the positions in
        // found.
        ASSERT_EQ(found.size(), c.objects.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            const FoundObject &o = found[i];
            const Expected &e = c.objects[i];
            EXPECT_EQ(o.startMs, e.startMs);
            EXPECT_EQ(o.endMs, e.endMs);
            EXPECT_EQ(o.samples, e.samples);
            EXPECT_EQ(o.firstBeam, e.firstBeam);
            EXPECT_EQ(o.lastBeam, e.lastBeam);
            EXPECT_EQ(o.minExtent, e.minExtent);
            EXPECT_EQ(o.maxExtent, e.maxExtent);
            EXPECT_DOUBLE_EQ(o.meanExtent, e.meanExtent);
            EXPECT_EQ(o.cutAtStart, e.cutAtStart);
            EXPECT_EQ(o.cutAtEnd, e.cutAtEnd);
        }
    }
}

// watch --objects prints each object as it ends: at the sample that makes
// its gap long enough, not at the end of the samples.
TEST(ObjectFinder, TellsAnObjectOnceItsGapIsLongEnough)
{
    const std::vector<BeamSample> samples = samplesOf({"....", ".XX.", "....", "....", "....", "X..."});
    // Three clear samples end an object: blocked at index 1, clear at 2, 3 and 4, so take()
    // reports it at 4.
    ObjectFinder finder(ObjectRule{1, 3, 0});
    std::vector<int> toldAt;
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (finder.take(samples[i]))
            toldAt.push_back(int(i));
    EXPECT_EQ(toldAt, std::vector<int>{4});
    // The object opened at index 5 has no clear sample after it, so only finish() can hand it out.
    const std::optional<FoundObject> last = finder.finish();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->cutAtEnd);
    EXPECT_EQ(last->firstBeam, 1);
}

// The values an object is told with are those of its widest sample.
TEST(ObjectFinder, KeepsTheValuesOfTheWidestSample)
{
    std::vector<BeamSample> samples = samplesOf({"X...", "XXX.", "XX.."});
    // The raw values are 40, 80 and 120 for widths 1, 3 and 2. The widest gives 80 / 4 = 20.00;
    // keeping the first or last sample would give 10.00 or 30.00.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i].values[0] = 40 * int(i + 1); // FBB in quarter units
    const std::vector<FoundObject> found = ObjectFinder::findAll(samples);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].widest.timeMs, 1100);
    EXPECT_EQ(found[0].widest.valueText(1), QStringLiteral("20.00"));
}

// Beams gathered into runs, counted from 1 as the user counts them.

#include "report/BeamRanges.h"

#include <gtest/gtest.h>

// Indexes 4, 5 and 99 print as "5–6, 100": one is added to each, and a lone beam gets no dash. The
// pair 478, 479 checks a run that reaches the vector's end.
TEST(BeamRanges, RunsOfNeighbouringBeams)
{
    const struct {
        std::vector<int> beams; // from 0
        const char *text;
    } cases[] = {
        {{}, ""},
        {{0}, "1"},
        {{0, 1, 2, 3}, "1–4"},
        {{4, 5, 99}, "5–6, 100"},
        {{478, 479}, "479–480"},
        {{0, 2, 4}, "1, 3, 5"},
    };
    for (const auto &c : cases) {
        std::vector<bool> in(480);
        for (int beam : c.beams)
            in[std::size_t(beam)] = true;
        EXPECT_EQ(BeamRanges::text(BeamRanges::of(in)), QString::fromUtf8(c.text)) << c.text;
    }
}

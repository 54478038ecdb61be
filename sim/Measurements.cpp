/*
 * Reduces one scan, given as a blocked and a masked bit per beam, to the table of measurement
 * values. findRuns() first condenses the beams into alternating blocked and made runs, and
 * compute() then reads every value from those runs without going back to the bits. Values that do
 * not apply keep their initial 0, which is why compute() can return early when nothing is blocked.
 */
#include "sim/Measurements.h"

#include <vector>

namespace sim {

namespace {

// A run of beams in one state along the unmasked beams; first and last are
// beam indexes, length counts the unmasked beams of the run.
struct Run {
    int first;
    int last;
    int length;
};

struct Runs {
    std::vector<Run> blocked;
    std::vector<Run> made;
    int transitions = 0;
};

Runs findRuns(const QBitArray &blocked, const QBitArray &masked, int beamCount)
{
    Runs runs;
    int previousState = -1;
    for (int i = 0; i < beamCount; ++i) {
        if (masked.testBit(i))
            continue;
        const int state = blocked.testBit(i) ? 1 : 0;
        auto &list = state ? runs.blocked : runs.made;
        // A masked beam leaves previousState alone, so a run can span it: beams 0, 1 and 3 blocked
        // with 2 masked give first 0, last 3, length 3.
        if (state == previousState) {
            list.back().last = i;
            ++list.back().length;
        } else {
            // The first run has no predecessor, so entering it is not a transition.
            if (previousState != -1)
                ++runs.transitions;
            list.push_back({i, i, 1});
            previousState = state;
        }
    }
    return runs;
}

int totalLength(const std::vector<Run> &runs)
{
    int total = 0;
    for (const Run &r : runs)
        total += r.length;
    return total;
}

// The first of the longest runs.
const Run *longest(const std::vector<Run> &runs)
{
    // The result points into the caller's vector and is null when that is empty; compute() rules
    // out the empty case before dereferencing.
    const Run *best = nullptr;
    for (const Run &r : runs)
        if (!best || r.length > best->length)
            best = &r;
    return best;
}

quint16 beamNumber(int index) { return static_cast<quint16>(4 * (index + 1)); }
quint16 quarters(int count) { return static_cast<quint16>(4 * count); }

} // namespace

Measurements Measurements::compute(const QBitArray &blocked, const QBitArray &masked, int beamCount)
{
    const Runs runs = findRuns(blocked, masked, beamCount);
    Measurements m;
    auto set = [&m](Code code, quint16 value) { m.values[code - 1] = value; };

    set(TRN, quarters(runs.transitions));
    set(TBB, quarters(totalLength(runs.blocked)));
    set(TBM, quarters(totalLength(runs.made)));

    if (!runs.made.empty()) {
        set(FBM, beamNumber(runs.made.front().first));
        set(LBM, beamNumber(runs.made.back().last));
        set(CBM, quarters(longest(runs.made)->length));
    }
    if (runs.blocked.empty())
        return m;

    // Example with ten unmasked beams, indexes 2, 3 and 6 blocked: FBB is 12, LBB 28, MBB 20, OD
    // 20 (five beams) and ID 8 (the two made beams between).
    const int first = runs.blocked.front().first;
    const int last = runs.blocked.back().last;
    set(FBB, beamNumber(first));
    set(LBB, beamNumber(last));
    set(MBB, static_cast<quint16>((beamNumber(first) + beamNumber(last)) / 2));
    set(OD, quarters(last - first + 1));
    int madeInside = 0;
    for (const Run &r : runs.made)
        if (r.first > first && r.last < last)
            madeInside += r.length;
    set(ID, quarters(madeInside));

    const Run *widest = longest(runs.blocked);
    set(CBB, quarters(widest->length));
    set(CFBB, beamNumber(widest->first));
    set(CLBB, beamNumber(widest->last));

    const Code edges[3][2] = {{O1FBB, O1LBB}, {O2FBB, O2LBB}, {O3FBB, O3LBB}};
    // Runs are in beam order, so these are the three lowest objects; pairs without a run stay 0.
    for (std::size_t k = 0; k < 3 && k < runs.blocked.size(); ++k) {
        set(edges[k][0], beamNumber(runs.blocked[k].first));
        set(edges[k][1], beamNumber(runs.blocked[k].last));
    }
    return m;
}

} // namespace sim

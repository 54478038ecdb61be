#pragma once

#include "monitor/BeamSample.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace monitor {

// What makes an object (docs/beam-history.md): a sample shows an object
// when at least `minBeams` of its beams are blocked (masked beams do not
// count); an object is a run of such samples, and it ends at a gap of
// samples that show none which holds at least `minGapSamples` samples and
// lasts at least `minGapMs` (from the gap's first sample to the next one
// that shows an object). A shorter gap belongs to the object. An object
// still open when the samples end ends with them.
struct ObjectRule {
    int minBeams = 1;
    int minGapSamples = 1;
    std::int64_t minGapMs = 0;
};

// One object as it passed: times of its first and last sample, the beams
// it blocked (counted from 1), its extent (first to last blocked beam of a
// sample) over its samples, and the values shown in its widest sample.
struct FoundObject {
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    int samples = 0;
    int firstBeam = 0;
    int lastBeam = 0;
    int minExtent = 0;
    int maxExtent = 0;
    double meanExtent = 0;
    BeamSample widest;
    bool cutAtStart = false; // it was there at the first sample
    bool cutAtEnd = false;   // it was still there at the last sample

    std::int64_t durationMs() const { return endMs - startMs; }
};

// Finds objects sample by sample: each is told once it has ended (its gap
// is long enough) or when the samples end.
class ObjectFinder {
public:
    explicit ObjectFinder(ObjectRule rule = {});

    const ObjectRule &rule() const { return m_rule; }
    // The object that ended with this sample, if one did.
    std::optional<FoundObject> take(const BeamSample &sample);
    // The samples have ended: the object still open, if any.
    std::optional<FoundObject> finish();

    // Every object of a run of samples.
    static std::vector<FoundObject> findAll(const std::vector<BeamSample> &samples, ObjectRule rule = {});

private:
    struct Open {
        FoundObject object;
        std::int64_t extentSum = 0;
        int gapSamples = 0;
        std::int64_t gapFromMs = 0;
    };
    void extend(Open &open, const BeamSample &sample, int first, int last);
    std::optional<FoundObject> close();
    bool gapIsLongEnough(std::int64_t nowMs) const;

    ObjectRule m_rule;
    std::optional<Open> m_open;
    bool m_first = true;
};

} // namespace monitor

#pragma once

#include <optional>

namespace pages {

// The values the configuration pages let a register of Block3000 take, in
// one place for the pages and for whatever else puts values in the images
// (a parameter file): every register is 16 bits; the span values are 12-bit;
// the demodulation count goes up to 250; the switching levels of a discrete
// output are counted in beams, so their top depends on the curtain's beam
// count N:
//
//   register               output 1  output 2  largest
//   span low / high        300C/300D 3008/3009 4095
//   demodulation count     300F      3015      250
//   low hysteresis         3010      3016      N - 2
//   high hysteresis        3011      3017      N + 1
//   low threshold          3012      3018      N - 1
//   high threshold         3013      3019      N
//
// (Below zero a top stays at zero.) The order of the levels and of the span
// values is the pages' own check at their write, not a range.
class RegisterLimits {
public:
    static constexpr unsigned kRegisterMax = 0xFFFF;
    static constexpr unsigned kSpanMax = 4095;
    static constexpr unsigned kDemodulationMax = 250;

    // The tops of the four switching levels with N beams.
    static unsigned lowHysteresisMax(unsigned beams) { return beams > 2 ? beams - 2 : 0; }
    static unsigned lowThresholdMax(unsigned beams) { return beams > 1 ? beams - 1 : 0; }
    static unsigned highThresholdMax(unsigned beams) { return beams; }
    static unsigned highHysteresisMax(unsigned beams) { return beams + 1; }

    // The largest value register `reg` (0x3000 to 0x3037) may hold with
    // `beams` beams.
    static unsigned maximum(int reg, unsigned beams);
};

} // namespace pages

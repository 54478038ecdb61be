#include "pages/config/RegisterLimits.h"

namespace pages {

unsigned RegisterLimits::maximum(int reg, unsigned beams)
{
    switch (reg) {
    case 0x3008:
    case 0x3009:
    case 0x300C:
    case 0x300D: return kSpanMax;
    case 0x300F:
    case 0x3015: return kDemodulationMax;
    case 0x3010:
    case 0x3016: return lowHysteresisMax(beams);
    case 0x3011:
    case 0x3017: return highHysteresisMax(beams);
    case 0x3012:
    case 0x3018: return lowThresholdMax(beams);
    case 0x3013:
    case 0x3019: return highThresholdMax(beams);
    default: return kRegisterMax;
    }
}

} // namespace pages

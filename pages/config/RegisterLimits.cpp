/*
 * Gives the largest value a Block3000 register may take, which for the switching levels follows
 * the beam count.
 */
#include "pages/config/RegisterLimits.h"

#include "model/Registers.h"
namespace pages {

unsigned RegisterLimits::maximum(int reg, unsigned beams)
{
    switch (reg) {
    case reg::Analog1SpanLow:
    case reg::Analog1SpanHigh:
    case reg::Analog2SpanLow:
    case reg::Analog2SpanHigh: return kSpanMax;
    case reg::Discrete1Demodulation:
    case reg::Discrete2Demodulation: return kDemodulationMax;
    // With 48 beams the four levels below top out at 46, 49, 47 and 48; with 1 beam at 0, 2, 0 and
    // 1.
    case reg::Discrete1LowHysteresis:
    case reg::Discrete2LowHysteresis: return lowHysteresisMax(beams);
    case reg::Discrete1HighHysteresis:
    case reg::Discrete2HighHysteresis: return highHysteresisMax(beams);
    case reg::Discrete1LowThreshold:
    case reg::Discrete2LowThreshold: return lowThresholdMax(beams);
    case reg::Discrete1HighThreshold:
    case reg::Discrete2HighThreshold: return highThresholdMax(beams);
    // A number that is not listed gets the full 16 bits, not an error.
    default: return kRegisterMax;
    }
}

} // namespace pages

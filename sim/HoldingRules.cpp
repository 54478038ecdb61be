#include "sim/HoldingRules.h"

#include "sim/RegisterFile.h"

#include <functional>
#include <initializer_list>

namespace sim {

namespace {

struct Rule {
    std::initializer_list<int> registers;
    std::function<bool(const RegisterFile &, int beamCount)> holds;
};

bool levelsInOrder(const RegisterFile &r, int base, int beamCount)
{
    const int lowHysteresis = r.value(base + 2), highHysteresis = r.value(base + 3);
    const int lowThreshold = r.value(base + 4), highThreshold = r.value(base + 5);
    return lowHysteresis < lowThreshold && lowThreshold < highThreshold && highThreshold < highHysteresis &&
           highHysteresis <= beamCount + 1;
}

const Rule kRules[] = {
    // Scan method 0..8 (9, calibration, is the curtain's own state), remote line 0..6.
    {{0x3000}, [](const RegisterFile &r, int) { return r.lowByte(0x3000) <= 8 && r.highByte(0x3000) <= 6; }},
    // Gain 1 (high) or 2 (low); the low byte is the emitter power level.
    {{0x3001}, [](const RegisterFile &r, int) { return r.highByte(0x3001) == 1 || r.highByte(0x3001) == 2; }},
    // Low-gain fraction 10 %..50 % in steps of 5 %.
    {{0x3002}, [](const RegisterFile &r, int) { return r.lowByte(0x3002) <= 8; }},
    // Displayed measurements: codes 0..20.
    {{0x3003}, [](const RegisterFile &r, int) { return r.lowByte(0x3003) <= 20 && r.highByte(0x3003) <= 20; }},
    // Analog outputs: value at zero 0..2, filter speed 0..2, a rising span within 12 bits.
    {{0x3006}, [](const RegisterFile &r, int) { return ((r.value(0x3006) >> 2) & 3) != 3; }},
    {{0x300A}, [](const RegisterFile &r, int) { return ((r.value(0x300A) >> 2) & 3) != 3; }},
    {{0x3007}, [](const RegisterFile &r, int) { return r.value(0x3007) <= 2; }},
    {{0x300B}, [](const RegisterFile &r, int) { return r.value(0x300B) <= 2; }},
    {{0x3008, 0x3009},
     [](const RegisterFile &r, int) { return r.value(0x3008) < r.value(0x3009) && r.value(0x3009) <= 4095; }},
    {{0x300C, 0x300D},
     [](const RegisterFile &r, int) { return r.value(0x300C) < r.value(0x300D) && r.value(0x300D) <= 4095; }},
    // Discrete outputs: demodulation count up to 250, switching levels in order within the array.
    {{0x300F}, [](const RegisterFile &r, int) { return r.value(0x300F) <= 250; }},
    {{0x3015}, [](const RegisterFile &r, int) { return r.value(0x3015) <= 250; }},
    {{0x3010, 0x3011, 0x3012, 0x3013}, [](const RegisterFile &r, int n) { return levelsInOrder(r, 0x300E, n); }},
    {{0x3016, 0x3017, 0x3018, 0x3019}, [](const RegisterFile &r, int n) { return levelsInOrder(r, 0x3014, n); }},
    // Serial settings: address 1..247, parity 0..2, baud code 0 (19200), 1 (9600) or 2 (38400).
    {{0x3100},
     [](const RegisterFile &r, int) {
         return r.lowByte(0x3100) >= 1 && r.lowByte(0x3100) <= 247 && r.highByte(0x3100) <= 2;
     }},
    {{0x3101}, [](const RegisterFile &r, int) { return r.lowByte(0x3101) <= 2; }},
};

} // namespace

bool HoldingRules::accepts(const RegisterFile &afterWrite, int start, int count, int beamCount)
{
    for (const Rule &rule : kRules) {
        bool touched = false;
        for (int reg : rule.registers)
            touched = touched || (reg >= start && reg < start + count);
        if (touched && !rule.holds(afterWrite, beamCount))
            return false;
    }
    return true;
}

} // namespace sim

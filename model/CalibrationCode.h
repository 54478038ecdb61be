#pragma once

#include <cstdint>

// The two command words the curtain expects in registers 0x3200 and 0x3201
// with every calibration command (enter and stop alike). The value must match
// the device; the program reads it from Setting/Calibration.ini and falls back
// to this default, which the simulated curtain uses too.
struct CalibrationCode {
    std::uint16_t word0 = 0x55AA;
    std::uint16_t word1 = 0xAA55;
};

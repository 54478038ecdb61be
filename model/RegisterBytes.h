#pragma once

#include <cstdint>

// The two bytes of a 16-bit register kept in a 32-bit image slot. Many
// registers hold two fields, one in each byte.
inline int lowByte(std::int32_t reg) { return reg & 0xFF; }
inline int highByte(std::int32_t reg) { return (reg >> 8) & 0xFF; }

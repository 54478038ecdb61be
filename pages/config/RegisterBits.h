#pragma once

#include "model/RegisterBytes.h"

#include <cstdint>

// Reading and editing fields of a 16-bit register kept in a 32-bit image
// slot. Every edit keeps the bits outside its field as they stand.
namespace RegisterBits {

inline int bit(std::int32_t reg, int n) { return (reg >> n) & 1; }

// Bits [shift, shift + width) of reg := value.
inline void setField(std::int32_t &reg, int shift, int width, int value)
{
    const std::int32_t mask = ((1 << width) - 1) << shift;
    reg = (reg & ~mask) | ((value << shift) & mask);
}

// The lists with two items write "bit := 1 when the item is not the first".
inline void setBit(std::int32_t &reg, int n, bool on) { setField(reg, n, 1, on ? 1 : 0); }
inline void setLowByte(std::int32_t &reg, int value) { setField(reg, 0, 8, value); }
inline void setHighByte(std::int32_t &reg, int value) { setField(reg, 8, 8, value); }

} // namespace RegisterBits

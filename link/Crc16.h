#pragma once

#include <cstddef>
#include <cstdint>

// CRC-16/MODBUS: start 0xFFFF, reflected polynomial 0xA001, no final XOR.
// On the wire the low byte goes first.
std::uint16_t Crc16(const std::uint8_t *bytes, std::size_t length);

#pragma once

#include <cstdint>

// The byte layout of the requests the program sends. Both builders fill the
// request up to, not including, its CRC and return the full length with the
// CRC; SendRequest appends the CRC.
class ModbusRequest {
public:
    static constexpr std::uint8_t kReadHolding = 0x03;
    static constexpr std::uint8_t kReadInput = 0x04;
    static constexpr std::uint8_t kWriteMultiple = 0x10;

    // Address, function (0x03 or 0x04), start register and count, high byte
    // first: 8 bytes.
    static int buildRead(std::uint8_t *tx, int address, int function, int startRegister, int count);

    // Address, 0x10, start register, count N, byte count 2N, the low 16 bits
    // of each value high byte first: 9 + 2N bytes.
    static int buildWrite(std::uint8_t *tx, int address, int startRegister, const std::int32_t *values, int count);

    // Writes the CRC of the first length - 2 bytes into the last two, low
    // byte first.
    static void appendCrc(std::uint8_t *tx, int length);
};

#include "link/ModbusRequest.h"

#include "link/Crc16.h"

namespace {

void putWord(std::uint8_t *at, int value)
{
    at[0] = std::uint8_t((value >> 8) & 0xFF);
    at[1] = std::uint8_t(value & 0xFF);
}

} // namespace

int ModbusRequest::buildRead(std::uint8_t *tx, int address, int function, int startRegister, int count)
{
    tx[0] = std::uint8_t(address);
    tx[1] = std::uint8_t(function);
    putWord(tx + 2, startRegister);
    putWord(tx + 4, count);
    return 8;
}

int ModbusRequest::buildWrite(std::uint8_t *tx, int address, int startRegister, const std::int32_t *values, int count)
{
    tx[0] = std::uint8_t(address);
    tx[1] = kWriteMultiple;
    putWord(tx + 2, startRegister);
    putWord(tx + 4, count);
    tx[6] = std::uint8_t(2 * count);
    for (int i = 0; i < count; ++i)
        putWord(tx + 7 + 2 * i, values[i]);
    return 9 + 2 * count;
}

void ModbusRequest::appendCrc(std::uint8_t *tx, int length)
{
    const std::uint16_t crc = Crc16(tx, std::size_t(length - 2));
    tx[length - 2] = std::uint8_t(crc & 0xFF);
    tx[length - 1] = std::uint8_t(crc >> 8);
}

#pragma once

#include <functional>

namespace modbus {

// One character on the line: a start bit, 8 data bits, a parity bit when
// the line has one, one stop bit.
constexpr int characterBits(char parity) { return parity == 'n' || parity == 'N' ? 10 : 11; }

// Microseconds the line needs for `characters` characters, rounded up.
constexpr long long characterTimeUs(int baudRate, int bitsPerCharacter, int characters = 1)
{
    if (baudRate <= 0)
        return 0;
    return (1'000'000LL * bitsPerCharacter * characters + baudRate - 1) / baudRate;
}

// The silence a frame must be kept apart from the last byte on the line by:
// 3.5 character times, and a fixed 1750 µs above 19200 baud, where 3.5
// characters would be shorter than a receiver can time.
constexpr int interFrameGapUs(int baudRate, int bitsPerCharacter)
{
    if (baudRate <= 0 || baudRate > 19200)
        return 1750;
    return int((7LL * bitsPerCharacter * 1'000'000 + baudRate) / (2LL * baudRate));
}

// Runs `call` once `delayUs` microseconds of real time have passed, from
// the thread's event loop.
using Scheduler = std::function<void(long long delayUs, std::function<void()> call)>;

} // namespace modbus

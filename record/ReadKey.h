#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <tuple>

namespace record {

// What a read asks for: function, first register, count.
using ReadKey = std::tuple<std::uint8_t, std::uint16_t, std::uint16_t>;

// The key of a read request (an RTU frame); false for anything else (a
// write, a fragment).
inline bool readKeyOf(QByteArrayView request, ReadKey *key)
{
    if (request.size() != 8)
        return false;
    const auto b = [&](int i) { return std::uint8_t(request[i]); };
    if (b(1) != 0x03 && b(1) != 0x04)
        return false;
    *key = {b(1), std::uint16_t(b(2) << 8 | b(3)), std::uint16_t(b(4) << 8 | b(5))};
    return true;
}

} // namespace record

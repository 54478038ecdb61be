#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace modbus {

// How requests and replies are framed on a port. A serial line (and a
// network serial server, which passes the line's bytes through) carries RTU
// frames: address, PDU, CRC. A Modbus TCP gateway takes MBAP frames: a
// seven-byte header (transaction id, protocol id 0, the length of what
// follows it, unit id) and the PDU, without a CRC; the unit id is the
// address of the device on the gateway's serial line.
enum class Framing { Rtu, Mbap };

// The MBAP header as it stands in front of every frame to and from a gateway.
struct MbapHeader {
    static constexpr int kSize = 7;
    // The length field counts the unit id and the PDU: at least the unit id
    // and a function byte, at most the 253-byte PDU behind the unit id.
    static constexpr int kMinLength = 2;
    static constexpr int kMaxLength = 254;

    std::uint16_t transactionId = 0;
    std::uint16_t protocolId = 0;
    std::uint16_t length = 0;
    std::uint8_t unitId = 0;

    // The whole frame's length as the header gives it.
    int frameLength() const { return 6 + length; }
    bool plausible() const { return protocolId == 0 && length >= kMinLength && length <= kMaxLength; }
};

// The header at the front of `bytes`; nothing while fewer than seven bytes
// are there.
std::optional<MbapHeader> readMbapHeader(const QByteArray &bytes);

// The MBAP frame that carries the same request or reply as an RTU frame:
// its address becomes the unit id, its CRC is left off.
QByteArray mbapFromRtu(const QByteArray &rtu, std::uint16_t transactionId);
// The RTU frame that carries what an MBAP frame does: the unit id as the
// address, the PDU, a CRC of its own. Empty for less than a header and a
// function byte.
QByteArray rtuFromMbap(const QByteArray &mbap);

} // namespace modbus

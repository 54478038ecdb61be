#pragma once

#include "link/MbapFrame.h"

#include <QByteArray>

#include <cstdint>

namespace modbus {

constexpr std::uint8_t kReadHolding = 0x03;
constexpr std::uint8_t kReadInput = 0x04;
constexpr std::uint8_t kWriteMultiple = 0x10;
constexpr std::uint8_t kExceptionBit = 0x80;

// One request as it goes on the line, with what its reply must answer:
// the address it went to, its function, and the registers it named. Built as
// an RTU frame; the master frames it anew for a gateway (forGateway).
struct Request {
    std::uint8_t address = 0;
    std::uint8_t function = 0;
    std::uint16_t start = 0;
    std::uint16_t count = 0;
    QByteArray frame; // every byte sent, CRC included (MBAP header included for a gateway)
    Framing framing = Framing::Rtu;
    std::uint16_t transactionId = 0; // a gateway's reply carries it back

    // Address, function (0x03 or 0x04), start register and count, high byte
    // first, then the CRC: 8 bytes.
    static Request read(int address, int function, int start, int count);
    // Address, 0x10, start register, count N, byte count 2N, the low 16 bits
    // of each value high byte first, then the CRC: 9 + 2N bytes.
    static Request write(int address, int start, const std::int32_t *values, int count);

    // The same request for a Modbus TCP gateway: the MBAP header with this
    // transaction id and the curtain's address as the unit id, no CRC.
    Request forGateway(std::uint16_t transactionId) const;

    bool isRead() const { return function == kReadHolding || function == kReadInput; }
    // The length of a complete, normal RTU reply: 5 + 2n for a read of n
    // registers, 8 for the acknowledgement of a write.
    int replyLength() const { return isRead() ? 5 + 2 * count : 8; }
    // Where a read reply's registers begin: behind the address, function and
    // byte count of an RTU frame, behind the MBAP header, function and byte
    // count of a gateway's.
    int replyDataOffset() const { return framing == Framing::Mbap ? MbapHeader::kSize + 2 : 3; }
};

// Appends the CRC of `frame` to it, low byte first.
void appendCrc(QByteArray &frame);
// True when the two bytes behind the first `length` bytes of `frame` are
// their CRC, low byte first; false when the frame does not reach that far.
bool crcMatches(const QByteArray &frame, int length);

} // namespace modbus

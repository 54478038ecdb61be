#pragma once

#include <QList>
#include <QtGlobal>

#include <vector>

namespace sim {

enum class RegisterKind { Holding, Input };

// The curtain's seven register blocks as plain storage: holding registers
// 0x3000..0x3037, 0x3100..0x3102, 0x3200..0x3203 and input registers
// 0x4000..0x402B, 0x4100..0x4115, 0x4200..0x420D, 0x4300..0x4306. What the
// registers mean is the Curtain's business.
class RegisterFile {
public:
    RegisterFile();

    // True when every register of [start, start + count) lies in one block of
    // the given kind. A part of a block is a valid range.
    bool covers(RegisterKind kind, int start, int count) const;

    // The start of the block holding the address, or -1.
    int blockStart(int address) const;

    // Any address inside the seven blocks; others read 0 and ignore writes.
    quint16 value(int address) const;
    void setValue(int address, quint16 value);

    QList<quint16> values(int start, int count) const;

    bool bit(int address, int bitIndex) const { return (value(address) >> bitIndex) & 1; }
    quint8 lowByte(int address) const { return value(address) & 0xFF; }
    quint8 highByte(int address) const { return value(address) >> 8; }
    void setLowByte(int address, quint8 byte);
    void setHighByte(int address, quint8 byte);

private:
    struct Block {
        int start;
        int count;
        RegisterKind kind;
        std::vector<quint16> values;
    };
    const Block *blockAt(int address) const;

    std::vector<Block> m_blocks;
};

} // namespace sim

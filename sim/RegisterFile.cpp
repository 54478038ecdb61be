/*
 * Keeps the registers as separate zero-filled blocks, found by a linear search. Reads and writes
 * go through blockAt(), which makes addresses between the blocks read 0 and ignore writes. Only
 * covers() looks at the kind of a block, so setValue() can fill input registers too.
 */
#include "sim/RegisterFile.h"

namespace sim {

RegisterFile::RegisterFile()
{
    const struct {
        int start;
        int count;
        RegisterKind kind;
    } layout[] = {
        {0x3000, 56, RegisterKind::Holding}, {0x3100, 3, RegisterKind::Holding}, {0x3200, 4, RegisterKind::Holding},
        {0x4000, 44, RegisterKind::Input},   {0x4100, 22, RegisterKind::Input},  {0x4200, 14, RegisterKind::Input},
        {0x4300, 7, RegisterKind::Input},
    };
    for (const auto &b : layout)
        m_blocks.push_back({b.start, b.count, b.kind, std::vector<quint16>(b.count, 0)});
}

const RegisterFile::Block *RegisterFile::blockAt(int address) const
{
    for (const Block &b : m_blocks)
        if (address >= b.start && address < b.start + b.count)
            return &b;
    return nullptr;
}

bool RegisterFile::covers(RegisterKind kind, int start, int count) const
{
    const Block *b = blockAt(start);
    // The range may end with the block but not pass it: in the three registers from 0x3100, start
    // 0x3101 fits with count 2 and not with 3.
    return b && count >= 1 && b->kind == kind && start + count <= b->start + b->count;
}

int RegisterFile::blockStart(int address) const
{
    const Block *b = blockAt(address);
    return b ? b->start : -1;
}

quint16 RegisterFile::value(int address) const
{
    const Block *b = blockAt(address);
    return b ? b->values[address - b->start] : 0;
}

void RegisterFile::setValue(int address, quint16 value)
{
    // The block belongs to this object, which is not const here, so the const added by blockAt()
    // may be cast away.
    if (Block *b = const_cast<Block *>(blockAt(address)))
        b->values[address - b->start] = value;
}

QList<quint16> RegisterFile::values(int start, int count) const
{
    QList<quint16> out;
    out.reserve(count);
    for (int a = start; a < start + count; ++a)
        out.append(value(a));
    return out;
}

void RegisterFile::setLowByte(int address, quint8 byte)
{
    setValue(address, static_cast<quint16>((value(address) & 0xFF00) | byte));
}

void RegisterFile::setHighByte(int address, quint8 byte)
{
    setValue(address, static_cast<quint16>((value(address) & 0x00FF) | (byte << 8)));
}

} // namespace sim

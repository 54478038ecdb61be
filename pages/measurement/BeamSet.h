#pragma once

#include <bit>
#include <cstdint>

// A set of beams as the curtain keeps it: 30 consecutive 16-bit registers,
// 480 bits, beam i in bit i mod 16 (bit 0 the least significant) of
// register i div 16. Views over the register images; no copy is made.
class BeamSet {
public:
    static constexpr int kRegisters = 30;
    static constexpr int kBeams = 16 * kRegisters;

    explicit BeamSet(const std::int32_t *registers)
        : m_regs(registers)
    {
    }

    bool has(int beam) const { return (m_regs[beam / 16] >> (beam % 16)) & 1; }

    // How many of the beams 0 .. beams-1 are in the set.
    int count(int beams) const
    {
        int n = 0;
        for (int r = 0; 16 * r < beams; ++r) {
            unsigned word = unsigned(m_regs[r]) & 0xFFFFu;
            const int inRegister = beams - 16 * r;
            if (inRegister < 16)
                word &= (1u << inRegister) - 1;
            n += std::popcount(word);
        }
        return n;
    }

private:
    const std::int32_t *m_regs;
};

// The same over registers the page may change (the EditImage mask).
class EditableBeamSet : public BeamSet {
public:
    explicit EditableBeamSet(std::int32_t *registers)
        : BeamSet(registers)
        , m_regs(registers)
    {
    }

    void flip(int beam) { m_regs[beam / 16] ^= 1 << (beam % 16); }

private:
    std::int32_t *m_regs;
};

#pragma once

#include <cstdint>
#include <initializer_list>

// The curtain's seven register blocks, named by their first register, in
// the order of their registers.
enum class BlockId : std::uint8_t { Block3000, Block3100, Block3200, Block4000, Block4100, Block4200, Block4300 };
constexpr int kBlockCount = int(BlockId::Block4300) + 1;

// Some of the seven blocks: those an operation read, for one.
class BlockSet {
public:
    constexpr BlockSet() = default;
    constexpr BlockSet(std::initializer_list<BlockId> blocks)
    {
        for (BlockId block : blocks)
            add(block);
    }

    constexpr void add(BlockId block) { m_bits = std::uint8_t(m_bits | bit(block)); }
    constexpr bool contains(BlockId block) const { return (m_bits & bit(block)) != 0; }
    constexpr bool empty() const { return m_bits == 0; }
    constexpr bool operator==(const BlockSet &) const = default;

private:
    static constexpr std::uint8_t bit(BlockId block) { return std::uint8_t(1u << int(block)); }

    std::uint8_t m_bits = 0;
};

/*
 * Ties a block's start register to how it is read and where its values are kept. The table holds
 * the constant facts, while the two image lookups pick the storage inside the SharedState they are
 * given. Both sides are keyed by the same start values, so a new block needs a row and a case.
 */
#include "engine/BlockTable.h"

#include "model/SharedState.h"

namespace engine {

const std::array<BlockSpec, 7> &BlockTable::all()
{
    // The last column is a pointer to member, so one constant table serves whichever SharedState
    // it is applied to.
    static const std::array<BlockSpec, 7> blocks{{
        {BlockId::Block3000, 0x3000, Block3000Type::count, 0x03, "读30XX地址寄存器", &SharedState::reqBlock3000Read},
        {BlockId::Block3100, 0x3100, Block3100Type::count, 0x03, "读31XX地址寄存器", &SharedState::reqBlock3100Read},
        {BlockId::Block3200, 0x3200, Block3200Type::count, 0x03, "读32XX地址寄存器", &SharedState::reqBlock3200Read},
        {BlockId::Block4000, 0x4000, Block4000Type::count, 0x04, "读40XX地址寄存器", &SharedState::reqBlock4000Read},
        {BlockId::Block4100, 0x4100, Block4100Type::count, 0x04, "读41XX地址寄存器", &SharedState::reqBlock4100Read},
        {BlockId::Block4200, 0x4200, Block4200Type::count, 0x04, "读42XX地址寄存器", &SharedState::reqBlock4200Read},
        {BlockId::Block4300, 0x4300, Block4300Type::count, 0x04, "读43XX地址寄存器", &SharedState::reqBlock4300Read},
    }};
    return blocks;
}

const BlockSpec *BlockTable::find(int start)
{
    // Only an exact start matches: 0x4000 finds its block, 0x4001 gives nullptr.
    for (const BlockSpec &b : all())
        if (b.start == start)
            return &b;
    return nullptr;
}

std::int32_t *BlockTable::deviceImage(SharedState &st, int start)
{
    switch (start) {
    case 0x3000: return st.Block3000.DeviceImage.data();
    case 0x3100: return st.Block3100.DeviceImage.data();
    case 0x3200: return st.Block3200.DeviceImage.data();
    case 0x4000: return st.Block4000.DeviceImage.data();
    case 0x4100: return st.Block4100.DeviceImage.data();
    case 0x4200: return st.Block4200.DeviceImage.data();
    case 0x4300: return st.Block4300.DeviceImage.data();
    default: return nullptr;
    }
}

std::int32_t *BlockTable::editImage(SharedState &st, int start)
{
    // Only these two blocks have an EditImage, so callers must be ready for nullptr even with a
    // valid start.
    switch (start) {
    case 0x3000: return st.Block3000.EditImage.data();
    case 0x3100: return st.Block3100.EditImage.data();
    default: return nullptr;
    }
}

} // namespace engine

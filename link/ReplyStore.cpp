/*
 * Turns the registers of a checked read reply into integers and files them in the image of the
 * block PendingBlock names. store() makes no length check itself, so the reply's byte count must
 * be compared with registersToStore() first.
 */
#include "link/ReplyStore.h"

#include "link/BlockTable.h"
#include "model/SharedState.h"

#include <algorithm>

ReplyStore::ReplyStore(SharedState &st)
    : m_st(st)
{
}

int ReplyStore::registersToStore(int function) const
{
    const BlockSpec *block = BlockTable::find(m_st.PendingBlock);
    if (!block || block->function != function)
        return 0;
    return std::clamp(m_requested, 0, block->count);
}

int ReplyStore::store()
{
    const int count = registersToStore(m_st.RxFrame[1]);
    if (count == 0)
        return 0;
    const BlockSpec &block = *BlockTable::find(m_st.PendingBlock);

    std::int32_t *device = BlockTable::deviceImage(m_st, block.start);
    const std::uint8_t *data = m_st.RxFrame.data() + 3;
    // Bytes 0x12 0x34 become 4660, and 0xFF 0xFF becomes 65535, not -1.
    for (int i = 0; i < count; ++i)
        device[i] = (std::int32_t(data[2 * i]) << 8) | data[2 * i + 1];
    m_st.*block.request = 0;

    switch (block.start) {
    case 0x3000:
        // Any read of Block3000 replaces every unsaved edit of the block.
        m_st.Block3000.EditImage = m_st.Block3000.DeviceImage;
        break;
    case 0x3100:
        // Copies only what the reply brought: after a one-register read the other edits stay.
        std::copy_n(device, count, m_st.Block3100.EditImage.begin());
        break;
    case 0x4000:
        m_st.ChannelCount = m_st.Block4000.dev(0x4002);
        m_st.gotBlock4000 = 1;
        break;
    default:
        break;
    }
    return block.start;
}

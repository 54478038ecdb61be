/*
 * Decodes a matched read reply into its block's device image, then clears the request flag that
 * the dispatcher and the completion checks go by; a reply turned away here leaves both as they
 * were, so the block stays requested.
 */
#include "engine/ReplyStore.h"

#include "model/Registers.h"
#include "model/SharedState.h"

#include <algorithm>

namespace engine {

ReplyStore::ReplyStore(SharedState &st)
    : m_st(st)
{
}

std::optional<BlockId> ReplyStore::store(const modbus::Request &request, const QByteArray &reply)
{
    const RegisterBlockRow *block = blockStartingAt(request.start);
    if (!block || block->readFunction != request.function)
        return std::nullopt;
    // Keeps the loop inside the block even if the request asked for more.
    const int count = std::min<int>(request.count, block->count);
    const int offset = request.replyDataOffset();
    // With the data at byte 3, one register needs a reply of at least 5 bytes.
    if (reply.size() < offset + 2 * count)
        return std::nullopt;

    const std::span<std::int32_t> device = block->deviceImage(m_st);
    const auto *data = reinterpret_cast<const std::uint8_t *>(reply.constData()) + offset;
    // Bytes 0x12 0x34 give 0x1234, and 0xFF 0xFF gives 65535, not -1.
    for (int i = 0; i < count; ++i)
        device[i] = (std::int32_t(data[2 * i]) << 8) | data[2 * i + 1];
    m_st.*block->readRequest = 0;

    switch (block->id) {
    case BlockId::Block3000:
        // Any read of Block3000 replaces every unsaved edit of the block.
        m_st.Block3000.EditImage = m_st.Block3000.DeviceImage;
        break;
    case BlockId::Block3100: std::copy_n(device.begin(), count, m_st.Block3100.EditImage.begin()); break;
    case BlockId::Block4000:
        m_st.ChannelCount = m_st.Block4000.dev(reg::ReceiverBeams);
        m_st.gotBlock4000 = 1;
        break;
    default: break;
    }
    return block->id;
}

} // namespace engine

/*
 * Finds a header's register block by its start address, the first match winning, or null.
 */
#include "record/Recording.h"

namespace record {

const HeaderBlock *RecordingHeader::block(std::uint16_t start) const
{
    for (const HeaderBlock &b : blocks)
        if (b.start == start)
            return &b;
    return nullptr;
}

} // namespace record

#pragma once

#include "model/BlockId.h"

#include <array>
#include <cstdint>

struct SharedState;

namespace engine {

// What the engine knows of each register block: where it starts, how many
// registers it has, which function reads it, the log line written before
// its read, and the flag that requests the read.
struct BlockSpec {
    BlockId id;
    int start;
    int count;
    std::uint8_t function;
    const char *label;
    std::int32_t SharedState::*request;
};

class BlockTable {
public:
    // The seven blocks, by start register.
    static const std::array<BlockSpec, 7> &all();
    // The block starting at `start`, or nullptr.
    static const BlockSpec *find(int start);

    // The block's DeviceImage, and its EditImage where it has one (else
    // nullptr).
    static std::int32_t *deviceImage(SharedState &st, int start);
    static std::int32_t *editImage(SharedState &st, int start);
};

} // namespace engine

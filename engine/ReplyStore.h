#pragma once

#include "link/ModbusRequest.h"
#include "model/BlockId.h"

#include <QByteArray>

#include <optional>

struct SharedState;

namespace engine {

// Stores a read reply into the images of the block its request asked for.
// Registers are taken from byte 3 on, two bytes each, high byte first, and
// kept unsigned; as many as the request asked for (the auto-address probe
// reads one register of Block3100, and the rest of the block keeps its
// values).
class ReplyStore {
public:
    explicit ReplyStore(SharedState &st);

    // The reply has been matched to `request`. Clears the block's read
    // request and returns the block, or none when the request read no block.
    std::optional<BlockId> store(const modbus::Request &request, const QByteArray &reply);

private:
    SharedState &m_st;
};

} // namespace engine

#pragma once

#include "model/BlockId.h"

#include <optional>

namespace engine {

class TransactionEngine;

// Reading every register block in one sequence: connecting, and the menu
// command "读取所有参数". Both request all seven blocks at once and let the
// read dispatcher fetch them one per poll slot; the sequence is complete
// when the Block4300 reply, always the last, is stored. A connect may read
// fewer blocks; it is complete once the last of them is stored.
class ReadAllSequence {
public:
    explicit ReadAllSequence(TransactionEngine &engine);

    // Menu 32771.
    void onReadAll();
    // The connect button's sequence, once it has opened the port: every
    // block, or only `reads`.
    void startConnect(std::optional<BlockSet> reads);
    // After a block's reply is stored.
    void blockStored(BlockId block);

private:
    void complete();

    TransactionEngine &m_engine;
    std::optional<BlockSet> m_connectReads; // a connect's blocks when it reads fewer than all
};

} // namespace engine

#pragma once

#include "engine/Operations.h"

#include <cstdint>
#include <vector>

struct SharedState;

namespace engine {

class TransactionEngine;

// The page reads: each page's read button sets a request and a busy flag;
// in a poll slot the engine starts the read (log line, OpenLink, block
// requests, the page told); once every block it asked for has been stored
// it lets go of the line and tells the page, which refreshes itself.
class ReadOperations {
public:
    enum Kind { Diagnostics, Version, Comm, System, Analog, Discrete, KindCount };

    struct Row {
        Op op;
        std::int32_t SharedState::*request;
        std::int32_t SharedState::*busy;
        const char *startLog;
        std::vector<std::int32_t SharedState::*> blocks;
    };

    explicit ReadOperations(TransactionEngine &engine);

    static const Row &row(Kind kind);

    // Poll slot: starts the read when its request flag is set.
    void start(Kind kind);
    // After every stored read reply: finishes each busy read whose blocks
    // have all been stored.
    void completeFinished();

private:
    bool blocksStored(const Row &entry) const;

    TransactionEngine &m_engine;
    SharedState &m_st;
};

} // namespace engine

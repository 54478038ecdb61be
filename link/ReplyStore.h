#pragma once

struct SharedState;

// Stores an accepted read reply into the images of the block it answers:
// the block named by PendingBlock, and only when the reply's function is the
// one that reads that block. Registers are taken from byte 3 on, two bytes
// each, high byte first, and kept unsigned.
class ReplyStore {
public:
    explicit ReplyStore(SharedState &st);

    // A read request for `count` registers went out. A reply is stored only
    // as far as it was asked for: the auto-address probe reads one register
    // of Block3100, and the rest of the block is not in its reply.
    void noteReadRequest(int count) { m_requested = count; }

    // How many registers a read reply with this function code is stored
    // with, 0 when the pairing of function and PendingBlock stores nothing.
    // The reply must carry at least that many.
    int registersToStore(int function) const;

    // Stores the reply in RxFrame and clears the block's read request.
    // Returns the block's start register, or 0 when nothing was stored.
    int store();

private:
    SharedState &m_st;
    int m_requested = 0;
};

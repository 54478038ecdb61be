/*
 * Carries a page read from its request flag to its end: start turns the flag into block read
 * requests, ReplyStore clears each one as its reply is stored, and completeFinished ends the read
 * once none is left.
 */
#include "engine/ReadOperations.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

namespace engine {

ReadOperations::ReadOperations(TransactionEngine &engine)
    : m_engine(engine)
    , m_st(engine.state())
{
}

void ReadOperations::start(const OperationRow &r)
{
    if (!(m_st.*r.request))
        return;
    // Cleared before the port is opened, so the next slot does not start the same read again.
    m_st.*r.request = 0;
    m_engine.log(r.name);
    const bool opened = m_engine.OpenLink([&] {
        // Left set, this flag would keep Operations::holder naming the read as the line's holder.
        m_st.*r.busy = 0;
        m_engine.endOperation(r.op, Ending::Abandoned);
    });
    if (!opened)
        return;
    for (const RegisterBlockRow &block : kRegisterBlocks)
        if (r.reads.contains(block.id))
            m_st.*block.readRequest = 1;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
    m_engine.host().operationStarted(r.op);
}

void ReadOperations::completeFinished()
{
    for (const OperationRow &r : Operations::all()) {
        if (r.kind != OpKind::PageRead || !(m_st.*r.busy) || !blocksStored(r))
            continue;
        m_st.*r.busy = 0;
        m_engine.releaseLine();
        m_engine.endOperation(r.op, Ending::Completed);
    }
}

bool ReadOperations::blocksStored(const OperationRow &r) const
{
    // The system diagnosis read, for one, stays busy after Block3000 is in until Block4000 is too.
    for (const RegisterBlockRow &block : kRegisterBlocks)
        if (r.reads.contains(block.id) && m_st.*block.readRequest)
            return false;
    return true;
}

} // namespace engine

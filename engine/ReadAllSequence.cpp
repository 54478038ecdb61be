#include "engine/ReadAllSequence.h"

#include "engine/ConnectFirst.h"
#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

namespace engine {

ReadAllSequence::ReadAllSequence(TransactionEngine &engine)
    : m_engine(engine)
{
}

void ReadAllSequence::onReadAll()
{
    SharedState &st = m_engine.state();
    m_engine.log("点击【文件—读取所有参数】");
    if (refuseUnconnected(st, m_engine.ui()))
        return;
    if (!m_engine.claimLine(Op::ReadAll) || !m_engine.OpenLink())
        return;
    st.requestAllBlocks();
    st.busyReadAll = 1;
    m_engine.log("读取所有参数");
    st.busyLink = 1;
    st.waitReply = 0;
}

void ReadAllSequence::startConnect(std::optional<BlockSet> reads)
{
    SharedState &st = m_engine.state();
    m_connectReads = reads;
    if (reads) {
        for (const RegisterBlockRow &row : kRegisterBlocks)
            st.*row.readRequest = reads->contains(row.id) ? 1 : 0;
    } else {
        st.requestAllBlocks();
    }
    st.busyConnect = 1;
    m_engine.log("开始连接光栅");
    st.busyLink = 1;
    st.waitReply = 0;
}

// The dispatcher sends the requested blocks in a fixed order, each until it
// is in, and Block4300 last: with it every block of the seven is in. A
// connect of fewer blocks is complete when none of them is requested any
// more.
void ReadAllSequence::blockStored(BlockId block)
{
    const SharedState &st = m_engine.state();
    bool allIn = block == BlockId::Block4300;
    if (st.busyConnect && m_connectReads) {
        allIn = true;
        for (const RegisterBlockRow &row : kRegisterBlocks)
            allIn = allIn && !(m_connectReads->contains(row.id) && st.*row.readRequest);
    }
    if (allIn)
        complete();
}

// Connecting ends in the connected state with the current page on show;
// a read-all shows the current page again with the new values. Either way
// only the current page is refreshed: the others refresh when selected.
void ReadAllSequence::complete()
{
    SharedState &st = m_engine.state();
    if (st.busyConnect) {
        st.busyConnect = 0;
        m_connectReads.reset();
        m_engine.log("光栅连接成功");
        m_engine.releaseLine();
        st.connected = 1;
        m_engine.endOperation(Op::Connect, Ending::Completed);
    }
    if (st.busyReadAll) {
        st.busyReadAll = 0;
        m_engine.log("读取所有参数成功");
        m_engine.releaseLine();
        m_engine.endOperation(Op::ReadAll, Ending::Completed);
    }
}

} // namespace engine

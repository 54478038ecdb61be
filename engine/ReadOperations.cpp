#include "engine/ReadOperations.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"

namespace engine {

namespace {

using S = SharedState;

const ReadOperations::Row kRows[ReadOperations::KindCount] = {
    {Op::DiagRead, &S::reqDiagRead, &S::busyDiagRead, "读取【系统诊断】参数", {&S::reqBlock3000Read, &S::reqBlock4000Read}},
    {Op::VersionRead, &S::reqVersionRead, &S::busyVersionRead, "读取【版本信息】参数",
     {&S::reqBlock4200Read, &S::reqBlock4300Read}},
    {Op::CommRead, &S::reqCommRead, &S::busyCommRead, "读取【通讯配置】参数", {&S::reqBlock3100Read}},
    {Op::SystemRead, &S::reqSystemRead, &S::busySystemRead, "读取【系统配置】参数", {&S::reqBlock3000Read}},
    {Op::AnalogRead, &S::reqAnalogRead, &S::busyAnalogRead, "读取【模拟配置】参数", {&S::reqBlock3000Read}},
    {Op::DiscreteRead, &S::reqDiscreteRead, &S::busyDiscreteRead, "读取【离散配置】参数", {&S::reqBlock3000Read}},
};

} // namespace

ReadOperations::ReadOperations(TransactionEngine &engine)
    : m_engine(engine)
    , m_st(engine.state())
{
}

const ReadOperations::Row &ReadOperations::row(Kind kind) { return kRows[kind]; }

void ReadOperations::start(Kind kind)
{
    const Row &r = row(kind);
    if (!(m_st.*r.request))
        return;
    m_st.*r.request = 0;
    m_engine.log(r.startLog);
    const bool opened = m_engine.OpenLink([&] {
        m_st.*r.busy = 0;
        m_engine.endOperation(r.op, Ending::Abandoned);
    });
    if (!opened)
        return;
    for (std::int32_t S::*block : r.blocks)
        m_st.*block = 1;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
    m_engine.host().operationStarted(r.op);
}

void ReadOperations::completeFinished()
{
    for (int k = 0; k < KindCount; ++k) {
        const Row &r = row(Kind(k));
        if (!(m_st.*r.busy) || !blocksStored(r))
            continue;
        m_st.*r.busy = 0;
        m_engine.releaseLine();
        m_engine.endOperation(r.op, Ending::Completed);
    }
}

bool ReadOperations::blocksStored(const Row &r) const
{
    for (std::int32_t S::*block : r.blocks)
        if (m_st.*block)
            return false;
    return true;
}

} // namespace engine

/*
 * Runs the page reads from one table, whose rows tie a page's request and busy flags to its block
 * flags, log lines and read button. Starting a read turns its request into block requests, and the
 * read is finished once those flags are all back at 0; a time-out ends it without waiting for
 * them. The flags live in SharedState, so several rows can wait on the same block.
 */
#include "link/ReadOperations.h"

#include "app/CKESTRADlg.h"
#include "link/TransactionEngine.h"

namespace {

using S = SharedState;

// Page indexes and read buttons of the six pages that read.
const ReadOperations::Row kRows[ReadOperations::KindCount] = {
    {&S::reqDiagRead, &S::busyDiagRead, "读取【系统诊断】参数", "【系统诊断】读参数超时",
     {&S::reqBlock3000Read, &S::reqBlock4000Read}, 6, 1557},
    {&S::reqVersionRead, &S::busyVersionRead, "读取【版本信息】参数", "【版本信息】读参数超时",
     {&S::reqBlock4200Read, &S::reqBlock4300Read}, 5, 1008},
    {&S::reqCommRead, &S::busyCommRead, "读取【通讯配置】参数", "【通讯配置】读参数超时", {&S::reqBlock3100Read}, 4,
     1570},
    {&S::reqSystemRead, &S::busySystemRead, "读取【系统配置】参数", "【系统配置】读参数超时", {&S::reqBlock3000Read}, 1,
     1572},
    {&S::reqAnalogRead, &S::busyAnalogRead, "读取【模拟配置】参数", "【模拟配置】读参数超时", {&S::reqBlock3000Read}, 2,
     1582},
    {&S::reqDiscreteRead, &S::busyDiscreteRead, "读取【离散配置】参数", "【离散配置】读参数超时", {&S::reqBlock3000Read},
     3, 1601},
};

} // namespace

ReadOperations::ReadOperations(TransactionEngine &engine, CKESTRADlg &dlg)
    : m_engine(engine)
    , m_dlg(dlg)
    , m_st(dlg.state())
{
}

const ReadOperations::Row &ReadOperations::row(Kind kind) { return kRows[kind]; }

void ReadOperations::start(Kind kind)
{
    const Row &s = row(kind);
    if (!(m_st.*s.request))
        return;
    // Cleared before the link is opened, so a failed OpenLink does not leave the request to be
    // tried again in the next slot.
    m_st.*s.request = 0;
    m_dlg.log().LogLine(QString::fromUtf8(s.startLog));
    if (!m_engine.OpenLink([&] { m_st.*s.busy = 0; }))
        return;
    for (std::int32_t S::*block : s.blocks)
        m_st.*block = 1;
    m_st.busyLink = 1;
    m_st.waitReply = 0;
    m_st.waitPoll = 0;
    setReadButtonEnabled(s, false);
}

void ReadOperations::completeFinished()
{
    for (int k = 0; k < KindCount; ++k) {
        const Row &s = row(Kind(k));
        // System, Analog and Discrete wait on the same reqBlock3000Read, so one stored block can
        // finish more than one busy read in this pass.
        if (!(m_st.*s.busy) || !blocksStored(s))
            continue;
        m_st.*s.busy = 0;
        m_st.busyLink = 0;
        m_engine.CloseLink();
        setReadButtonEnabled(s, true);
        m_dlg.page(s.pageIndex).RefreshPage();
    }
}

void ReadOperations::timeOut(Kind kind)
{
    const Row &s = row(kind);
    // Only this read's busy flag and button are put back here; its block flags, busyLink and the
    // link are left as they are.
    m_st.*s.busy = 0;
    setReadButtonEnabled(s, true);
    m_dlg.log().LogLine(QString::fromUtf8(s.timeoutLog));
}

bool ReadOperations::blocksStored(const Row &s) const
{
    for (std::int32_t S::*block : s.blocks)
        if (m_st.*block)
            return false;
    return true;
}

void ReadOperations::setReadButtonEnabled(const Row &s, bool enabled)
{
    m_dlg.page(s.pageIndex).ctl(s.readButton).setEnabled(enabled);
}

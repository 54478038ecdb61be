/*
 * Decides whether a click on a tab may change the page, and carries the change out. The tab
 * control already shows the new tab when onTabChange() runs, while m_current still names the page
 * on show, so a refusal puts the control back to m_current. The checks run in order: connection or
 * offline file, running operation, valid target, unsaved edits. Only after the last one are edits
 * dropped and pages swapped.
 */
#include "window/PageSwitcher.h"

#include "engine/ConnectFirst.h"
#include "engine/Operations.h"
#include "session/CurtainSession.h"
#include "window/MainWindowIds.h"

namespace {

// The pages that edit registers, and the slots compared before leaving
// them. Pages 5 and 6 only read.
struct EditedRange {
    bool block3100;
    int firstSlot;
    int lastSlot;
};

// Indexed by page position, so the order must follow the tabs and the size must match the bound in
// hasUnsavedEdits(). Both slot numbers go to editsPending() and discardEdits() alike.
const EditedRange kEditedRanges[5] = {
    {false, Block3000Range::MaskFirst, Block3000Range::MaskLast},
    {false, Block3000Range::SystemFirst, Block3000Range::SystemLast},
    {false, Block3000Range::AnalogFirst, Block3000Range::AnalogLast},
    {false, Block3000Range::DiscreteFirst, Block3000Range::DiscreteLast},
    {true, 0, 2},
};

// Operations that keep the user on the page while they run. Connect,
// read-all, sampling before its live polling and the download of imported
// parameters do not. The name of the one running; empty when none does.
QString operationRunning(const SharedState &st)
{
    // The loop below passes over Sampling, so its live polling has to be caught here first.
    if (st.busyLivePoll)
        return QString::fromUtf8(engine::Operations::row(engine::Op::Sampling).name);
    for (const engine::OperationRow &row : engine::Operations::all()) {
        switch (row.op) {
        case engine::Op::Connect:
        case engine::Op::ReadAll:
        case engine::Op::WriteAll:
        case engine::Op::Sampling: continue;
        default: break;
        }
        // row.busy is a pointer to a member of SharedState, the flag of that row's operation.
        if (st.*row.busy)
            return QString::fromUtf8(row.name);
    }
    return {};
}

} // namespace

PageSwitcher::PageSwitcher(CurtainSession &session, tk::Dialog &window)
    : m_session(session)
    , m_window(window)
{
}

bool PageSwitcher::hasUnsavedEdits(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= 5)
        return false;
    const EditedRange &r = kEditedRanges[pageIndex];
    const SharedState &st = m_session.state();
    return r.block3100 ? st.Block3100.editsPending(r.firstSlot, r.lastSlot)
                       : st.Block3000.editsPending(r.firstSlot, r.lastSlot);
}

void PageSwitcher::onTabChange()
{
    SharedState &st = m_session.state();
    tk::Control &tabs = m_window.ctl(IDC_TABS);
    const int leaving = m_current;
    auto stay = [&] { tabs.setCurSel(leaving); };
    m_refusal.clear();

    if (!st.offline && engine::refuseUnconnected(st, m_session.ui(), QStringLiteral("连接"))) {
        stay();
        return;
    }
    if (st.offline && !PageSet::showsParameterFile(tabs.curSel())) {
        m_session.ui().messageBox(QStringLiteral("离线时只显示参数文件中的系统配置、模拟配置和离散配置"),
                                  QStringLiteral("离线"), tk::Icon::Warning, tk::Buttons::Ok);
        stay();
        return;
    }
    if (const QString running = operationRunning(st); !running.isEmpty()) {
        m_refusal = QStringLiteral("%1进行中：结束后才能切换页面").arg(running);
        stay();
        return;
    }
    // A click on the page already shown ends here, before the question, so it can't cost the user
    // any edits.
    const int target = tabs.curSel();
    if (target < 0 || target >= PageSet::kCount || target == leaving) {
        stay();
        return;
    }
    if (hasUnsavedEdits(leaving)) {
        const QString question = st.offline
                                     ? QStringLiteral("修改的参数还没有保存到参数文件\r\n你想放弃修改直接切换页面吗？")
                                     : QStringLiteral("修改的参数还没有写入到光栅\r\n你想放弃写入直接切换页面吗？");
        m_lastAnswer =
            m_session.ui().messageBox(question, QStringLiteral("切换页面"), tk::Icon::Warning, tk::Buttons::OkCancel);
        if (m_lastAnswer != tk::IDOK) {
            stay();
            return;
        }
        // Within the table: hasUnsavedEdits() is true only for positions 0 to 4.
        const EditedRange &r = kEditedRanges[leaving];
        if (r.block3100)
            st.Block3100.discardEdits(r.firstSlot, r.lastSlot);
        else
            st.Block3000.discardEdits(r.firstSlot, r.lastSlot);
    }
    PageSet &pages = m_session.pages();
    pages.page(leaving).setVisible(false);
    // Set before show(), so current() already names the new page while that page starts up.
    m_current = std::uint8_t(target);
    pages.page(target).setVisible(true);
    pages.show(target);
}

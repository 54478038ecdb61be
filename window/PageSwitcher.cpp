#include "window/PageSwitcher.h"

#include "engine/ConnectFirst.h"
#include "engine/Operations.h"
#include "window/CKESTRADlg.h"

namespace {

// The pages that edit registers, and the slots compared before leaving
// them. Pages 5 and 6 only read.
struct EditedRange {
    bool block3100;
    int firstSlot;
    int lastSlot;
};

const EditedRange kEditedRanges[5] = {
    {false, Block3000Range::MaskFirst, Block3000Range::MaskLast},
    {false, Block3000Range::SystemFirst, Block3000Range::SystemLast},
    {false, Block3000Range::AnalogFirst, Block3000Range::AnalogLast},
    {false, Block3000Range::DiscreteFirst, Block3000Range::DiscreteLast},
    {true, 0, 2},
};

// Operations that keep the user on the page while they run. Connect,
// read-all, sampling before its live polling and the download of imported
// parameters do not.
bool operationRunning(const SharedState &st)
{
    if (st.busyLivePoll)
        return true;
    for (const engine::OperationRow &row : engine::Operations::all()) {
        switch (row.op) {
        case engine::Op::Connect:
        case engine::Op::ReadAll:
        case engine::Op::WriteAll:
        case engine::Op::Sampling: continue;
        default: break;
        }
        if (st.*row.busy)
            return true;
    }
    return false;
}

} // namespace

PageSwitcher::PageSwitcher(CKESTRADlg &dlg)
    : m_dlg(dlg)
{
}

bool PageSwitcher::hasUnsavedEdits(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= 5)
        return false;
    const EditedRange &r = kEditedRanges[pageIndex];
    const SharedState &st = m_dlg.state();
    return r.block3100 ? st.Block3100.editsPending(r.firstSlot, r.lastSlot)
                       : st.Block3000.editsPending(r.firstSlot, r.lastSlot);
}

void PageSwitcher::OnTabChange()
{
    SharedState &st = m_dlg.state();
    tk::Control &tabs = m_dlg.ctl(IDC_TABS);
    const int leaving = m_dlg.currentPage();
    auto stay = [&] { tabs.setCurSel(leaving); };

    if (engine::refuseUnconnected(st, m_dlg.ui(), QStringLiteral("连接"))) {
        stay();
        return;
    }
    if (operationRunning(st)) {
        stay();
        return;
    }
    const int target = tabs.curSel();
    if (target < 0 || target >= CKESTRADlg::kPageCount || target == leaving) {
        stay();
        return;
    }
    if (hasUnsavedEdits(leaving)) {
        m_dlg.lastAnswer =
            m_dlg.ui().messageBox(QStringLiteral("修改的参数还没有写入到光栅\r\n你想放弃写入直接切换页面吗？"),
                                  QStringLiteral("切换页面"), tk::Icon::Warning, tk::Buttons::OkCancel);
        if (m_dlg.lastAnswer != tk::IDOK) {
            stay();
            return;
        }
        const EditedRange &r = kEditedRanges[leaving];
        if (r.block3100)
            st.Block3100.discardEdits(r.firstSlot, r.lastSlot);
        else
            st.Block3000.discardEdits(r.firstSlot, r.lastSlot);
    }
    m_dlg.page(leaving).setVisible(false);
    m_dlg.setCurrentPage(target);
    Page &shown = m_dlg.page(target);
    shown.setVisible(true);
    shown.OnInitDialog();
    shown.RefreshPage();
}

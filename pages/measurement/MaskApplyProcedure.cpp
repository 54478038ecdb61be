#include "pages/measurement/MaskApplyProcedure.h"

#include "app/CKESTRADlg.h"
#include "engine/TransactionEngine.h"
#include "pages/measurement/MeasurementIds.h"

namespace pages {

using namespace meas;

MaskApplyProcedure::MaskApplyProcedure(_1MeasurementData &page, CKESTRADlg &dlg)
    : MeasurementProcedure(page, dlg)
{
}

void MaskApplyProcedure::OnButton()
{
    if (!engine().claimLine(engine::Op::MaskApply))
        return;
    st().reqMaskApply = 1;
    st().stageMaskApply = 0;
    st().busyMaskApply = 1;
    setCaption(IDC_APPLY_MASK, "下载中……");
    m_page.enableButtons(kAllButtons, false);
    m_page.pushFields();
}

// After a failed write the read-back has replaced the EditImage with what
// the curtain holds; the grid shows the edits until the next refresh.
void MaskApplyProcedure::Ended()
{
    setCaption(IDC_APPLY_MASK, "应用屏蔽");
    m_page.enableButtons(kAllButtons, true);
}

} // namespace pages

#include "pages/measurement/MaskApplyProcedure.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/_1MeasurementData.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

using namespace meas;

MaskApplyProcedure::MaskApplyProcedure(_1MeasurementData &page, PageHost &host)
    : MeasurementProcedure(page, host)
{
}

void MaskApplyProcedure::onButton()
{
    if (!engine().claimLine(engine::Op::MaskApply))
        return;
    st().reqMaskApply = 1;
    st().stageMaskApply = WriteStage::Send;
    st().busyMaskApply = 1;
    setCaption(IDC_APPLY_MASK, "下载中……");
    m_page.enableButtons(kAllButtons, false);
    m_page.pushFields();
}

// After a failed write the read-back has replaced the EditImage with what
// the curtain holds; the grid shows the edits until the next refresh.
void MaskApplyProcedure::ended()
{
    setCaption(IDC_APPLY_MASK, "应用屏蔽");
    m_page.enableButtons(kAllButtons, true);
}

} // namespace pages

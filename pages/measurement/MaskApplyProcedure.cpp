#include "pages/measurement/MaskApplyProcedure.h"

#include "app/CKESTRADlg.h"
#include "pages/measurement/MeasurementIds.h"

using namespace meas;

namespace {
constexpr int kFirstSlot = Block3000Range::MaskFirst;
constexpr int kLastSlot = Block3000Range::MaskLast;
} // namespace

MaskApplyProcedure::MaskApplyProcedure(_1MeasurementData &page, CKESTRADlg &dlg)
    : MeasurementProcedure(page, dlg)
{
}

void MaskApplyProcedure::OnButton()
{
    st().reqMaskApply = 1;
    st().stageMaskApply = 0;
    st().busyMaskApply = 1;
    setCaption(IDC_APPLY_MASK, "下载中……");
    m_page.enableButtons(kAllButtons, false);
    m_page.pushFields();
}

void MaskApplyProcedure::Step()
{
    if (!st().reqMaskApply)
        return;
    switch (st().stageMaskApply) {
    case 0: write(); break;
    case 1: awaitAcknowledgement(); break;
    case 2: awaitReadBack(); break;
    default: break;
    }
}

void MaskApplyProcedure::restorePage()
{
    setCaption(IDC_APPLY_MASK, "应用屏蔽");
    m_page.enableButtons(kAllButtons, true);
}

// The whole mask is written, changed or not.
void MaskApplyProcedure::write()
{
    SharedState &s = st();
    if (!s.reqCalibration) {
        log("开始写屏蔽信息");
        const bool opened = engine().OpenLink([this] {
            st().busyMaskApply = 0;
            st().reqMaskApply = 0;
            restorePage();
        });
        if (!opened)
            return;
    }
    s.Block3000.copySent(kFirstSlot, kLastSlot);
    log("写301A-3037【屏蔽寄存器】地址寄存器");
    engine().sendWrite(kFirstRegister, s.Block3000.EditImage.data() + kFirstSlot, kRegisterCount);
    s.PendingBlock = kFirstRegister;
    s.gotWriteAck = 0;
    s.stageMaskApply = 1;
    s.busyLink = 1;
    s.waitPoll = 0;
    s.waitReply = 0;
    m_dlg.showExceptionCount();
}

void MaskApplyProcedure::awaitAcknowledgement()
{
    SharedState &s = st();
    if (!s.gotWriteAck)
        return;
    s.stageMaskApply = 2;
    log("再读回屏蔽值进行比较");
    s.reqBlock3000Read = 1;
    s.waitPoll = 0;
    s.waitReply = 0;
}

// The read-back has replaced the EditImage with what the curtain holds, so
// after a failure the edits are gone and the grid shows them until the next
// refresh.
void MaskApplyProcedure::awaitReadBack()
{
    SharedState &s = st();
    if (s.reqBlock3000Read)
        return;
    s.stageMaskApply = 0;
    if (!s.reqCalibration)
        engine().CloseLink();
    s.busyMaskApply = 0;
    s.busyLink = 0;
    setCaption(IDC_APPLY_MASK, "应用屏蔽");
    s.reqMaskApply = 0;
    if (s.Block3000.sentMatchesDevice(kFirstSlot, kLastSlot)) {
        box("设置成功", "屏蔽设置", tk::Icon::Information);
        log("屏蔽设置成功");
    } else {
        box("设置失败\r\n请重新设置", "屏蔽设置", tk::Icon::Error);
        log("屏蔽设置失败");
    }
    m_page.enableButtons(kAllButtons, true);
}

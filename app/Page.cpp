#include "app/Page.h"

#include "app/CKESTRADlg.h"

Page::Page(int templateId, CKESTRADlg &dlg)
    : tk::Dialog(templateId, dlg.ui())
    , m_dlg(dlg)
{
    setVisible(false);
}

SharedState &Page::st() const { return m_dlg.state(); }
DailyLog &Page::log() const { return m_dlg.log(); }

bool Page::refuseUnconnected()
{
    if (st().connected)
        return false;
    ui().messageBox(QStringLiteral("请先连接光栅"), QStringLiteral("连接"), tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

// The window's side of a parameter file opened without a curtain.

#include "window/CKESTRADlg.h"

#include "toolkit/UiServices.h"
#include "window/MainWindowIds.h"

namespace {

constexpr int kSystemPage = 1;

} // namespace

bool CKESTRADlg::openOffline(const QString &path)
{
    if (!curtain.openOffline(path))
        return false;
    m_blocksRead[std::size_t(BlockId::Block3000)] = m_blocksRead[std::size_t(BlockId::Block4000)] = false;
    hideCurrentPage();
    setCurrentPage(kSystemPage);
    ctl(IDC_TABS).setCurSel(kSystemPage);
    showCurrentPage();
    followTitle();
    return true;
}

void CKESTRADlg::onOpenOffline()
{
    log().LogLine(QStringLiteral("点击【文件—打开参数文件（离线）】"));
    const QString path = ui().askFileName({QStringLiteral("打开参数文件（离线）"), parameterFile().path(),
                                           QStringLiteral("参数文件 (*.ini);;所有文件 (*)"), false});
    if (!path.isEmpty())
        openOffline(path);
}

// While a file is shown, the save writes the pages' edits into it; with a
// curtain it saves the curtain's values as it always has.
void CKESTRADlg::onSaveParameters()
{
    if (state().offline)
        curtain.saveOffline();
    else
        parameterFile().onSave();
}

void CKESTRADlg::followTitle()
{
    const QString shown = curtain.offlineText();
    if (shown == m_titleShown)
        return;
    m_titleShown = shown;
    if (m_titleObserver)
        m_titleObserver();
}

#include "pages/config/_6PNVersionInfo.h"

#include "app/CKESTRADlg.h"

_6PNVersionInfo::_6PNVersionInfo(CKESTRADlg &dlg)
    : Page(139, dlg)
{
}

void _6PNVersionInfo::RefreshPage() {}

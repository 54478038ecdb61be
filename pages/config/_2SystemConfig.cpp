#include "pages/config/_2SystemConfig.h"

#include "app/CKESTRADlg.h"

_2SystemConfig::_2SystemConfig(CKESTRADlg &dlg)
    : Page(135, dlg)
{
}

void _2SystemConfig::RefreshPage() {}

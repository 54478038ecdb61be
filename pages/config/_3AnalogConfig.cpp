#include "pages/config/_3AnalogConfig.h"

#include "app/CKESTRADlg.h"

_3AnalogConfig::_3AnalogConfig(CKESTRADlg &dlg)
    : Page(136, dlg)
{
}

void _3AnalogConfig::RefreshPage() {}

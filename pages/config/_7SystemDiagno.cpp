#include "pages/config/_7SystemDiagno.h"

#include "app/CKESTRADlg.h"

_7SystemDiagno::_7SystemDiagno(CKESTRADlg &dlg)
    : Page(140, dlg)
{
}

void _7SystemDiagno::RefreshPage() {}

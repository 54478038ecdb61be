#include "pages/config/_5CommConfig.h"

#include "app/CKESTRADlg.h"

_5CommConfig::_5CommConfig(CKESTRADlg &dlg)
    : Page(138, dlg)
{
}

void _5CommConfig::RefreshPage() {}

void _5CommConfig::CommWriteStep() {}

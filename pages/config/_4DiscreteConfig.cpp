#include "pages/config/_4DiscreteConfig.h"

#include "app/CKESTRADlg.h"

_4DiscreteConfig::_4DiscreteConfig(CKESTRADlg &dlg)
    : Page(137, dlg)
{
}

void _4DiscreteConfig::RefreshPage() {}

#include "pages/measurement/_1MeasurementData.h"

#include "app/CKESTRADlg.h"

_1MeasurementData::_1MeasurementData(CKESTRADlg &dlg)
    : Page(130, dlg)
{
}

void _1MeasurementData::RefreshPage() {}

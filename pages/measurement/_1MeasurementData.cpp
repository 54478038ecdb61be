#include "pages/measurement/_1MeasurementData.h"

#include "app/CKESTRADlg.h"

_1MeasurementData::_1MeasurementData(CKESTRADlg &dlg)
    : Page(130, dlg)
{
}

void _1MeasurementData::RefreshPage() {}

void _1MeasurementData::SamplingStep() {}
void _1MeasurementData::MaskApplyStep() {}
void _1MeasurementData::CalibrationStep() {}

#pragma once

#include "app/Page.h"

class _1MeasurementData : public Page {
public:
    explicit _1MeasurementData(CKESTRADlg &dlg);

    void RefreshPage() override;

    // The engine runs these once per poll slot, after the slot's read.
    void SamplingStep();
    void MaskApplyStep();
    void CalibrationStep();
};

#pragma once

#include "app/Page.h"

class _1MeasurementData : public Page {
public:
    explicit _1MeasurementData(CKESTRADlg &dlg);

    void RefreshPage() override;
};

#pragma once

#include "app/Page.h"

class _3AnalogConfig : public Page {
public:
    explicit _3AnalogConfig(CKESTRADlg &dlg);

    void RefreshPage() override;
};

#pragma once

#include "app/Page.h"

class _4DiscreteConfig : public Page {
public:
    explicit _4DiscreteConfig(CKESTRADlg &dlg);

    void RefreshPage() override;
};

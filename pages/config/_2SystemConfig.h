#pragma once

#include "app/Page.h"

class _2SystemConfig : public Page {
public:
    explicit _2SystemConfig(CKESTRADlg &dlg);

    void RefreshPage() override;
};

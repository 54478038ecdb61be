#pragma once

#include "app/Page.h"

class _6PNVersionInfo : public Page {
public:
    explicit _6PNVersionInfo(CKESTRADlg &dlg);

    void RefreshPage() override;
};

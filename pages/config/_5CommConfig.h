#pragma once

#include "app/Page.h"

class _5CommConfig : public Page {
public:
    explicit _5CommConfig(CKESTRADlg &dlg);

    void RefreshPage() override;
};

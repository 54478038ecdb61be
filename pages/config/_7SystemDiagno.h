#pragma once

#include "app/Page.h"

class _7SystemDiagno : public Page {
public:
    explicit _7SystemDiagno(CKESTRADlg &dlg);

    void RefreshPage() override;
};

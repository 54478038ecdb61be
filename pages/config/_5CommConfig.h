#pragma once

#include "app/Page.h"

class _5CommConfig : public Page {
public:
    explicit _5CommConfig(CKESTRADlg &dlg);

    void RefreshPage() override;

    // The engine runs this once per poll slot while reqCommWrite is set.
    void CommWriteStep();
};

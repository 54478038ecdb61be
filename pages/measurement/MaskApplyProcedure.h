#pragma once

#include "pages/measurement/MeasurementProcedure.h"

// Applying the mask: the 30 mask registers 0x301A..0x3037 of the EditImage
// go to the curtain in one write, Block3000 is read back, and the registers
// read are compared with those written. During a calibration the port is
// already open and stays open.
//
// Stages: 0 open the port and write, 1 await the acknowledgement, 2 await
// the read-back.
class MaskApplyProcedure : public MeasurementProcedure {
public:
    static constexpr int kFirstRegister = 0x301A;
    static constexpr int kRegisterCount = 30;

    MaskApplyProcedure(_1MeasurementData &page, CKESTRADlg &dlg);

    // Button 1022 "应用屏蔽", on a connected curtain.
    void OnButton();
    // The engine's poll slot.
    void Step();

private:
    void write();
    void awaitAcknowledgement();
    void awaitReadBack();
    void restorePage();
};

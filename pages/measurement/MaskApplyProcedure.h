#pragma once

#include "pages/measurement/MeasurementProcedure.h"

namespace pages {

// Applying the mask: the 30 mask registers 0x301A..0x3037 of the EditImage
// go to the curtain in one verified write (the engine's), Block3000 is read
// back, and the registers read are compared with those written. During a
// calibration the port is already open and stays open.
class MaskApplyProcedure : public MeasurementProcedure {
public:
    MaskApplyProcedure(_1MeasurementData &page, PageHost &host);

    // Button 1022 "应用屏蔽", on a connected curtain.
    void onButton();
    // The write ended, however it ended: the page's buttons come back.
    void ended();
};

} // namespace pages

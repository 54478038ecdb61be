#pragma once

#include "pages/measurement/MeasurementProcedure.h"

namespace pages {

// Sampling, the live view of the measurement page. The start press opens
// the port, reads Block3000, Block4100 and Block4000 once, then polls
// Block4000 and Block4100 alternately, the page refreshed after every
// reply, until the stop press, which waits for the Block4000 read on the
// line to be answered (asking again when its reply was lost or rejected)
// before it lets go of the port. The port stays open for the whole run.
//
// Stages: 0 open the port, 1 the first reads, 2 live polling.
class SamplingProcedure : public MeasurementProcedure, public engine::LineProcedure {
public:
    SamplingProcedure(_1MeasurementData &page, PageHost &host);

    // Button 1007 outside a calibration, on a connected curtain.
    void onButton();
    // The engine's poll slot.
    void step() override;
    // The reply time-out ended the run.
    void timedOut();

private:
    void startPressed();
    void stopPressed();
    void open();
    void awaitFirstReads();
    void stop();
    // A run that could not open the port ends at once.
    void endFailedStart();
};

} // namespace pages

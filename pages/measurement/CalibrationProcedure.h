#pragma once

#include "model/CalibrationCode.h"
#include "pages/measurement/MeasurementProcedure.h"

namespace pages {

// Alignment calibration: the curtain is put into its calibration state, the
// user aligns the bars while the beams are polled live, then takes it out
// again and learns whether the calibration succeeded. The port stays open
// from the first stage to the last.
//
// Stages: 0 open the port and read Block3000 and Block4000; 1 check the
// curtain's error code and send the enter command; 2 await its
// acknowledgement; 3 read 0x3203 back; 4 calibrating (live view at the
// user's choice) until "退出校准", then the stop command after the live view
// has stopped; 5 await its acknowledgement; 6 read the result. A command the
// curtain refuses ends the calibration at once.
class CalibrationProcedure : public MeasurementProcedure, public engine::LineProcedure {
public:
    // Register 0x3203: the command sent and the state read back.
    static constexpr int kEnter = 1;
    static constexpr int kInCalibration = 2;
    static constexpr int kStop = 3;
    // Ticks between the end of the live view and the stop command.
    static constexpr int kStopDelayTicks = 100;

    CalibrationProcedure(_1MeasurementData &page, PageHost &host);

    // Button 1019 "对齐校准" / "退出校准", on a connected curtain.
    void onButton();
    // Button 1007 while a calibration runs: the live view on or off.
    void onLiveViewButton();
    // The engine's poll slot.
    void step() override;
    // The reply time-out ended the calibration (its flags are dropped).
    void timedOut();

private:
    void open();
    void checkDevice();
    void awaitEnterAcknowledgement();
    void verifyEntered();
    void calibrate();
    void awaitStopAcknowledgement();
    void reportResult();

    void sendCommand(int command);
    // The curtain refused a command: the calibration ends with a box.
    void endRefused();
    // Every way out: flags cleared, buttons back.
    void end();

    CalibrationCode m_code;
};

} // namespace pages

#pragma once

#include <cstdint>

// The steps of the procedures that take more than one poll slot, as their
// stage fields in SharedState hold them.

// A verified write of a Block3000 range (the system, analog and discrete
// pages, the mask, the download of imported parameters).
enum class WriteStage : std::uint8_t { Send, AwaitAcknowledgement, AwaitReadBack };

// The communication settings: between the acknowledgement and the
// read-back the curtain moves to the new settings, and so does the port.
// Without an acknowledgement the block is read back at the settings the
// write went out at.
enum class CommWriteStage : std::uint8_t {
    Send,
    CloseAfterAcknowledgement,
    ReadBackUnacknowledged,
    ReopenAtNewSettings,
    AwaitReadBack,
};

enum class SamplingStage : std::uint8_t { Open, AwaitFirstReads, Live };

enum class CalibrationStage : std::uint8_t {
    Open,
    CheckDevice,
    AwaitEnterAcknowledgement,
    VerifyEntered,
    Calibrating, // the curtain measures; the user stops it
    AwaitStopAcknowledgement,
    ReportResult,
};

#pragma once

#include "engine/EngineHost.h"
#include "engine/Operations.h"
#include "model/RegisterBlock.h"
#include "model/Stages.h"

#include <QString>

#include <array>
#include <cstdint>

struct SharedState;

namespace engine {

class TransactionEngine;

// A verified write of a range of Block3000, in three stages run once per
// poll slot while its request flag is set: 0 opens the port and sends the
// range from the EditImage (keeping a copy in the SentImage); 1 waits for
// the acknowledgement and asks for Block3000 again; 2 waits for the
// read-back, lets go of the line and compares SentImage with DeviceImage
// over the range. A write the curtain refuses with an exception reply ends
// at stage 1 with a box that names the refusal. A write whose
// acknowledgement never came whole and in turn (lost, damaged, late) is
// read back all the same: what the curtain holds then says whether it took
// the values, kept its own, or (when the read-back goes unanswered too and
// the reply time-out ends the write) nothing is said of it. The system,
// analog and discrete pages, the mask and the download of imported
// parameters differ only in their table row.
class WriteOperation final : public LineProcedure {
public:
    // A write's own texts; its flags, stage and range are its row of the
    // operations table.
    struct Row {
        Op op;
        const char *startLog;
        const char *requestLabel;
        const char *readBackLog;
        const char *caption;
        const char *successText; // box
        const char *successLog;
        const char *failureText; // box
        const char *failureLog;
        // The mask may be written during a calibration whose live view is
        // off: it then uses the port the calibration holds open.
        bool usesCalibrationLink;
    };
    // One row a range write of the operations table.
    static const std::array<Row, 5> &rows();

    WriteOperation(const Row &texts, TransactionEngine &engine);

    // Poll slot: runs the current stage while the request flag is set.
    void step() override;

    // The log line of a write whose acknowledgement did not come.
    static constexpr const char *kUnacknowledgedLog = "没有收到写入应答，读回光栅的参数以确认是否已写入";

private:
    void sendWrite();
    void awaitAcknowledgement();
    void readBack(const char *logText);
    void awaitReadBack();
    QString failureText() const;
    void endRefused();
    bool onCalibrationLink() const;
    void letGoOfLine();
    void endFlags();
    // EditImage := DeviceImage over the range.
    void discardEdits();
    int slotCount() const { return m_row.lastSlot - m_row.firstSlot + 1; }

    const Row &m_texts;
    const OperationRow &m_row;
    TransactionEngine &m_engine;
    SharedState &m_st;
    bool m_unacknowledged = false;
    std::array<std::int32_t, Block3000Type::count> m_heldBefore{}; // the DeviceImage when the write went out
};

} // namespace engine

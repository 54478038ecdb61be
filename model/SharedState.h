#pragma once

#include "model/BlockId.h"
#include "model/LinePace.h"
#include "model/RegisterBlock.h"
#include "model/Stages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

// Running extremes of the two displayed measurements on the measurement page.
struct MeasExtremesType {
    float max1 = 0.0f;
    float min1 = 480.0f;
    float max2 = 0.0f;
    float min2 = 480.0f;
    bool restart = true;

    void reset() { *this = MeasExtremesType{}; }
};

// Everything the engine and the pages share: the register images, the
// engine's counters, and the flags through which pages ask for
// operations. One instance lives as long as the main window; it is touched
// only on the user-interface thread. Flags are 0/1 integers, stages 8-bit named steps (model/Stages.h).
struct SharedState {
    static constexpr int kPortSlots = 20;

    // --- register images ------------------------------------------------
    Block3000Type Block3000;
    Block3100Type Block3100;
    Block3200Type Block3200;
    Block4000Type Block4000;
    Block4100Type Block4100;
    Block4200Type Block4200;
    Block4300Type Block4300;

    // --- engine variables ------------------------------------------------
    std::int32_t waitReply = 0;
    std::int32_t waitPoll = 0;
    // A plain serial line's until the line choice sets its own.
    std::int32_t ReplyTimeoutTicks = kSerialLinePace.replyTimeoutTicks;
    std::int32_t PollIntervalTicks = kSerialLinePace.pollIntervalTicks;
    std::int32_t ProbeIntervalTicks = kSerialLinePace.probeIntervalTicks;

    std::int64_t TxFrameCount = 0, TxByteCount = 0;
    std::int64_t RxFrameCount = 0, RxByteCount = 0;
    std::int64_t CrcErrorCount = 0;
    std::int64_t ExceptionCount = 0;
    std::int64_t AddressErrorCount = 0;

    std::int32_t ChannelCount = 0;

    // Serial ports by their system device names; an empty name marks a free
    // slot (where a port number table would hold -1).
    std::array<QString, kPortSlots> PortTable{};
    std::array<QString, kPortSlots> PrevPortTable{};

    std::uint8_t SearchAddress = 0;
    std::int32_t waitProbe = 0;
    std::int32_t waitBaudSwitch = 0;
    std::int32_t baudSwitched = 0;
    std::int32_t waitCommReopen = 0;
    std::int32_t waitCalibrationStop = 0;

    // --- connection and engine state -----------------------------------
    std::int32_t connected = 0;
    std::int32_t portsAvailable = 0;
    std::int32_t irdaMode = 0;
    std::int32_t busyLink = 0;
    std::int32_t busyConnect = 0;
    std::int32_t busyReadAll = 0;
    std::int32_t busyAutoAddress = 0;
    std::int32_t gotWriteAck = 0;
    // The curtain answered the write in flight with an exception.
    std::int32_t gotWriteException = 0;
    std::int32_t writeExceptionCode = 0;
    std::int32_t gotBlock4000 = 0;
    std::int32_t busyLivePoll = 0;
    // The images of Block3000 and the beam count hold a parameter file
    // opened without a curtain, never a curtain's state: nothing is read
    // from or written to a curtain until it is closed.
    std::int32_t offline = 0;

    // --- block read requests -------------------------------------------
    std::int32_t reqBlock3000Read = 0;
    std::int32_t reqBlock3100Read = 0;
    std::int32_t reqBlock3200Read = 0;
    std::int32_t reqBlock4000Read = 0;
    std::int32_t reqBlock4100Read = 0;
    std::int32_t reqBlock4200Read = 0;
    std::int32_t reqBlock4300Read = 0;

    // --- operations -----------------------------------------------------
    std::int32_t reqSampling = 0, reqSamplingStop = 0, busySampling = 0;
    SamplingStage stageSampling = SamplingStage::Open;

    std::int32_t reqMaskApply = 0, busyMaskApply = 0;
    WriteStage stageMaskApply = WriteStage::Send;

    std::int32_t reqCalibration = 0, busyCalibration = 0, inCalibrationMode = 0;
    CalibrationStage stageCalibration = CalibrationStage::Open;

    std::int32_t reqSystemRead = 0, busySystemRead = 0;
    std::int32_t reqSystemWrite = 0, busySystemWrite = 0;
    WriteStage stageSystemWrite = WriteStage::Send;

    std::int32_t reqAnalogRead = 0, busyAnalogRead = 0;
    std::int32_t reqAnalogWrite = 0, busyAnalogWrite = 0;
    WriteStage stageAnalogWrite = WriteStage::Send;

    std::int32_t reqDiscreteRead = 0, busyDiscreteRead = 0;
    std::int32_t reqDiscreteWrite = 0, busyDiscreteWrite = 0;
    WriteStage stageDiscreteWrite = WriteStage::Send;

    std::int32_t reqCommRead = 0, busyCommRead = 0;
    std::int32_t reqCommWrite = 0, busyCommWrite = 0;
    CommWriteStage stageCommWrite = CommWriteStage::Send;

    std::int32_t reqVersionRead = 0, busyVersionRead = 0;
    std::int32_t reqDiagRead = 0, busyDiagRead = 0;

    std::int32_t reqWriteAll = 0, busyWriteAll = 0;
    WriteStage stageWriteAll = WriteStage::Send;

    // --- measurement page ----------------------------------------------
    MeasExtremesType MeasExtremes;

    SharedState() { resetPortTables(); }

    void resetPortTables()
    {
        PortTable.fill(QString());
        PrevPortTable.fill(QString());
    }

    // Every block read request dropped / raised.
    void clearBlockRequests();
    void requestAllBlocks();
};

// What each of the seven blocks is: where it starts, how many registers it
// has, the function that reads it, the log line written before its read,
// the flag that requests the read, and its images in the shared state.
struct RegisterBlockRow {
    BlockId id;
    int start;
    int count;
    std::uint8_t readFunction; // 0x03 holding registers, 0x04 input registers
    const char *readLog;
    std::int32_t SharedState::*readRequest;
    std::span<std::int32_t> (*deviceImage)(SharedState &st);
};

namespace blockrows {

template <auto Block>
using BlockOf = std::remove_reference_t<decltype(std::declval<SharedState &>().*Block)>;

template <auto Block>
std::span<std::int32_t> deviceImage(SharedState &st)
{
    return (st.*Block).DeviceImage;
}

template <BlockId Id, auto Block, std::uint8_t ReadFunction>
constexpr RegisterBlockRow row(const char *readLog, std::int32_t SharedState::*readRequest)
{
    return {Id, BlockOf<Block>::start, BlockOf<Block>::count, ReadFunction, readLog, readRequest, &deviceImage<Block>};
}

} // namespace blockrows

// The seven blocks, in the order of BlockId.
// clang-format off
inline constexpr std::array<RegisterBlockRow, kBlockCount> kRegisterBlocks{{
    blockrows::row<BlockId::Block3000, &SharedState::Block3000, 0x03>("读30XX地址寄存器", &SharedState::reqBlock3000Read),
    blockrows::row<BlockId::Block3100, &SharedState::Block3100, 0x03>("读31XX地址寄存器", &SharedState::reqBlock3100Read),
    blockrows::row<BlockId::Block3200, &SharedState::Block3200, 0x03>("读32XX地址寄存器", &SharedState::reqBlock3200Read),
    blockrows::row<BlockId::Block4000, &SharedState::Block4000, 0x04>("读40XX地址寄存器", &SharedState::reqBlock4000Read),
    blockrows::row<BlockId::Block4100, &SharedState::Block4100, 0x04>("读41XX地址寄存器", &SharedState::reqBlock4100Read),
    blockrows::row<BlockId::Block4200, &SharedState::Block4200, 0x04>("读42XX地址寄存器", &SharedState::reqBlock4200Read),
    blockrows::row<BlockId::Block4300, &SharedState::Block4300, 0x04>("读43XX地址寄存器", &SharedState::reqBlock4300Read),
}};
// clang-format on

static_assert(
    [] {
        for (std::size_t i = 0; i < kRegisterBlocks.size(); ++i)
            if (kRegisterBlocks[i].id != BlockId(i) ||
                (i > 0 && kRegisterBlocks[i].start <= kRegisterBlocks[i - 1].start))
                return false;
        return true;
    }(),
    "the block rows stand in the order of BlockId and of their registers");

inline const RegisterBlockRow &blockRow(BlockId id) { return kRegisterBlocks[std::size_t(id)]; }

// The block that starts at register `start`, or nullptr.
inline const RegisterBlockRow *blockStartingAt(int start)
{
    for (const RegisterBlockRow &row : kRegisterBlocks)
        if (row.start == start)
            return &row;
    return nullptr;
}

inline void SharedState::clearBlockRequests()
{
    for (const RegisterBlockRow &row : kRegisterBlocks)
        this->*row.readRequest = 0;
}

inline void SharedState::requestAllBlocks()
{
    for (const RegisterBlockRow &row : kRegisterBlocks)
        this->*row.readRequest = 1;
}

/*
 * Builds at compile time the table by which the engine runs, refuses and times out its operations.
 * A row holds no state: its flag columns are pointers to members of SharedState, applied to the
 * instance in use, as in st.*row.busy. Operations::row indexes the table by the Op value and
 * Operations::holder scans it from the top, so a row's position carries meaning. rowIsSound checks
 * one row against its kind and the static_assert applies it to the whole table, so a new Op value
 * needs its row at the same position before the program builds.
 */
#pragma once

#include "engine/Operations.h"
#include "model/SharedState.h"

// The operations table: one row an operation, in the order of Op.

namespace engine {

namespace operationtable {

using S = SharedState;
using tk::Icon;

// Shared by the four page writes (communication, system, analog and discrete); the mask write and
// write-all carry texts of their own.
constexpr const char *kPageTimeoutText = "参数设置超时\r\n请重新下载参数";
constexpr const char *kPageTimeoutCaption = "下载参数";

// A range includes its last slot, so write-all covers 0 up to this one, and rowIsSound lets no
// range go past it.
constexpr int kBlock3000Last = Block3000Type::count - 1;

} // namespace operationtable

// clang-format off
inline constexpr std::array<OperationRow, kOpCount> kOperationTable = [] {
    using namespace operationtable;
    using B = BlockId;
    // Columns must follow the declaration order of OperationRow, and one left out keeps its
    // default there: a row without firstSlot has -1. Unfilled entries of clearedByTimeOut are
    // null.
    return std::array<OperationRow, kOpCount>{{
        {.op = Op::Connect, .kind = OpKind::Sequence, .name = "连接光栅", .busy = &S::busyConnect,
         .timeoutLog = "连接超时"},
        {.op = Op::ReadAll, .kind = OpKind::Sequence, .name = "读取所有参数", .busy = &S::busyReadAll,
         .timeoutLog = "读取所有参数超时"},
        {.op = Op::Sampling, .kind = OpKind::Procedure, .name = "自动采样", .busy = &S::busySampling,
         .request = &S::reqSampling, .timeoutLog = "连接超时",
         .clearedByTimeOut = {&S::reqSampling, &S::reqSamplingStop, &S::busyLivePoll}},
        {.op = Op::MaskApply, .kind = OpKind::RangeWrite, .name = "写屏蔽", .busy = &S::busyMaskApply,
         .request = &S::reqMaskApply, .writes = true, .writeStage = &S::stageMaskApply,
         .firstSlot = Block3000Range::MaskFirst, .lastSlot = Block3000Range::MaskLast,
         .timeoutLog = "写屏蔽超时", .timeoutText = "屏蔽设置超时\r\n请重新设置屏蔽值", .timeoutCaption = "屏蔽设置",
         .timeoutIcon = Icon::Warning, .clearedByTimeOut = {&S::reqMaskApply}},
        {.op = Op::Calibration, .kind = OpKind::Procedure, .name = "对齐校准", .busy = &S::busyCalibration,
         .request = &S::reqCalibration, .writes = true, .timeoutLog = "对齐校准超时",
         .clearedByTimeOut = {&S::reqCalibration, &S::inCalibrationMode, &S::busyLivePoll}},
        {.op = Op::DiagRead, .kind = OpKind::PageRead, .name = "读取【系统诊断】参数", .busy = &S::busyDiagRead,
         .request = &S::reqDiagRead, .reads = {B::Block3000, B::Block4000}, .timeoutLog = "【系统诊断】读参数超时"},
        {.op = Op::VersionRead, .kind = OpKind::PageRead, .name = "读取【版本信息】参数", .busy = &S::busyVersionRead,
         .request = &S::reqVersionRead, .reads = {B::Block4200, B::Block4300}, .timeoutLog = "【版本信息】读参数超时"},
        {.op = Op::CommRead, .kind = OpKind::PageRead, .name = "读取【通讯配置】参数", .busy = &S::busyCommRead,
         .request = &S::reqCommRead, .reads = {B::Block3100}, .timeoutLog = "【通讯配置】读参数超时"},
        {.op = Op::CommWrite, .kind = OpKind::Procedure, .name = "写入【通讯配置】参数", .busy = &S::busyCommWrite,
         .request = &S::reqCommWrite, .writes = true, .timeoutLog = "【通讯配置】写参数超时",
         .timeoutText = kPageTimeoutText, .timeoutCaption = kPageTimeoutCaption, .timeoutIcon = Icon::Warning,
         .clearedByTimeOut = {&S::reqCommWrite}},
        {.op = Op::SystemRead, .kind = OpKind::PageRead, .name = "读取【系统配置】参数", .busy = &S::busySystemRead,
         .request = &S::reqSystemRead, .reads = {B::Block3000}, .timeoutLog = "【系统配置】读参数超时"},
        {.op = Op::SystemWrite, .kind = OpKind::RangeWrite, .name = "写入【系统配置】参数", .busy = &S::busySystemWrite,
         .request = &S::reqSystemWrite, .writes = true, .writeStage = &S::stageSystemWrite,
         .firstSlot = Block3000Range::SystemFirst, .lastSlot = Block3000Range::SystemLast,
         .timeoutLog = "【系统配置】写参数超时", .timeoutText = kPageTimeoutText,
         .timeoutCaption = kPageTimeoutCaption, .timeoutIcon = Icon::Warning, .clearedByTimeOut = {&S::reqSystemWrite}},
        {.op = Op::AnalogRead, .kind = OpKind::PageRead, .name = "读取【模拟配置】参数", .busy = &S::busyAnalogRead,
         .request = &S::reqAnalogRead, .reads = {B::Block3000}, .timeoutLog = "【模拟配置】读参数超时"},
        {.op = Op::AnalogWrite, .kind = OpKind::RangeWrite, .name = "写入【模拟配置】参数", .busy = &S::busyAnalogWrite,
         .request = &S::reqAnalogWrite, .writes = true, .writeStage = &S::stageAnalogWrite,
         .firstSlot = Block3000Range::AnalogFirst, .lastSlot = Block3000Range::AnalogLast,
         .timeoutLog = "【模拟配置】写参数超时", .timeoutText = kPageTimeoutText,
         .timeoutCaption = kPageTimeoutCaption, .timeoutIcon = Icon::Warning, .clearedByTimeOut = {&S::reqAnalogWrite}},
        {.op = Op::DiscreteRead, .kind = OpKind::PageRead, .name = "读取【离散配置】参数", .busy = &S::busyDiscreteRead,
         .request = &S::reqDiscreteRead, .reads = {B::Block3000}, .timeoutLog = "【离散配置】读参数超时"},
        {.op = Op::DiscreteWrite, .kind = OpKind::RangeWrite, .name = "写入【离散配置】参数",
         .busy = &S::busyDiscreteWrite, .request = &S::reqDiscreteWrite, .writes = true,
         .writeStage = &S::stageDiscreteWrite, .firstSlot = Block3000Range::DiscreteFirst,
         .lastSlot = Block3000Range::DiscreteLast, .timeoutLog = "【离散配置】写参数超时",
         .timeoutText = kPageTimeoutText, .timeoutCaption = kPageTimeoutCaption, .timeoutIcon = Icon::Warning,
         .clearedByTimeOut = {&S::reqDiscreteWrite}},
        {.op = Op::WriteAll, .kind = OpKind::RangeWrite, .name = "写入所有参数", .busy = &S::busyWriteAll,
         .request = &S::reqWriteAll, .writes = true, .writeStage = &S::stageWriteAll, .firstSlot = 0,
         .lastSlot = kBlock3000Last, .timeoutLog = "写入所有参数超时",
         .timeoutText = "写入失败\r\n请重新导入参数并写入", .timeoutCaption = "写入所有参数",
         .timeoutIcon = Icon::Error, .clearedByTimeOut = {&S::reqWriteAll}},
        {.op = Op::AutoAddress, .kind = OpKind::Search, .name = "自动寻址", .busy = &S::busyAutoAddress,
         .endsByTimeOut = false},
    }};
}();
// clang-format on

// What must hold of every row for the engine to run it as its kind says.
constexpr bool rowIsSound(const OperationRow &row, int index)
{
    // Operations::holder applies busy for row after row without a null test, so no row may lack
    // it.
    if (row.op != Op(index) || !row.name || !row.busy)
        return false;
    // A row that the time-out ends must have a log line for it, and one that opts out, as
    // auto-address does, must have none. A box text needs a caption with it.
    if (row.endsByTimeOut != (row.timeoutLog != nullptr) || (row.timeoutText && !row.timeoutCaption))
        return false;
    const bool rangeWrite = row.kind == OpKind::RangeWrite;
    // A firstSlot of -1 stands for no range, while 0 is a real first slot, used by write-all;
    // hence the test for >= 0.
    if (rangeWrite != (row.writeStage != nullptr) || rangeWrite != (row.firstSlot >= 0))
        return false;
    // Equal first and last slots pass: that is a range of one slot.
    if (rangeWrite && (!row.writes || row.lastSlot < row.firstSlot || row.lastSlot > operationtable::kBlock3000Last))
        return false;
    // A page read without blocks would count as finished at once, since blocksStored would find no
    // request outstanding.
    if ((row.kind == OpKind::PageRead) != !row.reads.empty() || (row.kind == OpKind::PageRead && row.writes))
        return false;
    // ReadOperations::start reads the request flag without a null test. Sequences and the search
    // must leave the column empty.
    const bool requested = row.kind == OpKind::PageRead || rangeWrite || row.kind == OpKind::Procedure;
    return requested == (row.request != nullptr);
}

static_assert(
    [] {
        // A row left out moves the later ones up, and the first of them fails: without the
        // Sampling row, index 2 would hold MaskApply while Op(2) is Sampling.
        for (int i = 0; i < kOpCount; ++i)
            if (!rowIsSound(kOperationTable[std::size_t(i)], i))
                return false;
        return true;
    }(),
    "every operation has its row, in the order of Op, with the columns its kind needs");

} // namespace engine

/*
 * Holds the constant rows that turn one write procedure into several, each naming the flags to
 * drive, the slots to cover and the texts to show. The values are matched to Row's fields by
 * position alone, and swapped neighbouring strings would still compile. An operation keeps a
 * reference to its row, so the rows must outlive it, as these statics do.
 */
#include "link/WriteOperation.h"

#include "model/SharedState.h"

// The verified writes of Block3000 ranges. The three pages share their
// texts; the download of imported parameters writes the whole block and has
// no button.

namespace {

using S = SharedState;

constexpr const char *kPageTimeoutText = "参数设置超时\r\n请重新下载参数";
constexpr const char *kPageTimeoutCaption = "下载参数";

} // namespace

// Covers the slots SystemFirst to SystemFirst + 3; the button restored at the end is control 1573
// on page 1.
const WriteOperation::Row WriteOperation::kSystem = {
    &S::reqSystemWrite, &S::busySystemWrite, &S::stageSystemWrite,
    Block3000Range::SystemFirst, 4,
    "写入【系统配置】参数", "写3000【设置寄存器】地址寄存器", "写成功，再读回设置信息",
    "系统设置", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    1, 1573,
    "【系统配置】写参数超时", kPageTimeoutText, kPageTimeoutCaption, tk::Icon::Warning,
};

const WriteOperation::Row WriteOperation::kAnalog = {
    &S::reqAnalogWrite, &S::busyAnalogWrite, &S::stageAnalogWrite,
    Block3000Range::AnalogFirst, 8,
    "写入【模拟配置】参数", "写40026【模拟量设置寄存器】地址寄存器", "写入成功，再读回设置值",
    "模拟量设置", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    2, 1583,
    "【模拟配置】写参数超时", kPageTimeoutText, kPageTimeoutCaption, tk::Icon::Warning,
};

const WriteOperation::Row WriteOperation::kDiscrete = {
    &S::reqDiscreteWrite, &S::busyDiscreteWrite, &S::stageDiscreteWrite,
    Block3000Range::DiscreteFirst, 12,
    "写入【离散配置】参数", "写300E【离散量设置寄存器】地址寄存器", "写入成功，再读回设置值",
    "离散量设置", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    3, 1009,
    "【离散配置】写参数超时", kPageTimeoutText, kPageTimeoutCaption, tk::Icon::Warning,
};

// Starts at slot 0 with the full count, so the final comparison covers every slot. Page index -1
// makes the operation skip its button code, which leaves the button number 0 unused.
const WriteOperation::Row WriteOperation::kWriteAll = {
    &S::reqWriteAll, &S::busyWriteAll, &S::stageWriteAll,
    0, Block3000Type::count,
    "写入所有参数", "写3000【设置寄存器】地址寄存器", "写入成功，再读回所有参数",
    "写入所有参数", "写入参数成功", "写入参数失败\r\n请重新导入参数并写入", "写入参数失败",
    -1, 0,
    "写入所有参数超时", "写入失败\r\n请重新导入参数并写入", "写入所有参数", tk::Icon::Error,
};

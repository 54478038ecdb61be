/*
 * Supplies the constant rows that make one WriteOperation class serve five different writes. Each
 * row ties an operation to its flags in SharedState, its slot range and its texts. The values
 * follow the field order of Row, and since the texts share one type, two swapped strings would
 * still compile.
 */
#include "engine/WriteOperation.h"

#include "model/SharedState.h"

// The verified writes of Block3000 ranges. The three pages share their
// texts; the mask has its own; the download of imported parameters writes
// the whole block.

namespace engine {

namespace {
using S = SharedState;
} // namespace

const WriteOperation::Row WriteOperation::kSystem = {
    Op::SystemWrite, &S::reqSystemWrite, &S::busySystemWrite, &S::stageSystemWrite,
    Block3000Range::SystemFirst, 4,
    "写入【系统配置】参数", "写3000【设置寄存器】地址寄存器", "写成功，再读回设置信息",
    "系统设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    false,
};

const WriteOperation::Row WriteOperation::kAnalog = {
    Op::AnalogWrite, &S::reqAnalogWrite, &S::busyAnalogWrite, &S::stageAnalogWrite,
    Block3000Range::AnalogFirst, 8,
    "写入【模拟配置】参数", "写40026【模拟量设置寄存器】地址寄存器", "写入成功，再读回设置值",
    "模拟量设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    false,
};

// Twelve registers from 300E hex end at 3019, just before the mask's range at 301A.
const WriteOperation::Row WriteOperation::kDiscrete = {
    Op::DiscreteWrite, &S::reqDiscreteWrite, &S::busyDiscreteWrite, &S::stageDiscreteWrite,
    Block3000Range::DiscreteFirst, 12,
    "写入【离散配置】参数", "写300E【离散量设置寄存器】地址寄存器", "写入成功，再读回设置值",
    "离散量设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
    false,
};

// Both ends are included, hence the + 1: 301A to 3037 hex makes 30 registers.
const WriteOperation::Row WriteOperation::kMask = {
    Op::MaskApply, &S::reqMaskApply, &S::busyMaskApply, &S::stageMaskApply,
    Block3000Range::MaskFirst, Block3000Range::MaskLast - Block3000Range::MaskFirst + 1,
    "开始写屏蔽信息", "写301A-3037【屏蔽寄存器】地址寄存器", "再读回屏蔽值进行比较",
    "屏蔽设置", "设置成功", "屏蔽设置成功", "设置失败\r\n请重新设置", "屏蔽设置失败",
    true,
};

// Starting at slot 0 over the full count, the final comparison covers the whole block.
const WriteOperation::Row WriteOperation::kWriteAll = {
    Op::WriteAll, &S::reqWriteAll, &S::busyWriteAll, &S::stageWriteAll,
    0, Block3000Type::count,
    "写入所有参数", "写3000【设置寄存器】地址寄存器", "写入成功，再读回所有参数",
    "写入所有参数", "写入参数成功", "写入参数成功", "写入参数失败\r\n请重新导入参数并写入", "写入参数失败",
    false,
};

} // namespace engine

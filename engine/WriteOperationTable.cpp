#include "engine/OperationTable.h"
#include "engine/WriteOperation.h"

// The verified writes of Block3000 ranges. The three pages share their
// texts; the mask has its own; the download of imported parameters writes
// the whole block.

namespace engine {

namespace {

// clang-format off
constexpr std::array<WriteOperation::Row, 5> kRows{{
    {Op::SystemWrite,
     "写入【系统配置】参数", "写3000【设置寄存器】地址寄存器", "写成功，再读回设置信息",
     "系统设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
     false},
    {Op::AnalogWrite,
     "写入【模拟配置】参数", "写40026【模拟量设置寄存器】地址寄存器", "写入成功，再读回设置值",
     "模拟量设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
     false},
    {Op::DiscreteWrite,
     "写入【离散配置】参数", "写300E【离散量设置寄存器】地址寄存器", "写入成功，再读回设置值",
     "离散量设置", "设置成功", "设置成功", "设置失败\r\n请重新设置", "设置失败",
     false},
    {Op::MaskApply,
     "开始写屏蔽信息", "写301A-3037【屏蔽寄存器】地址寄存器", "再读回屏蔽值进行比较",
     "屏蔽设置", "设置成功", "屏蔽设置成功", "设置失败\r\n请重新设置", "屏蔽设置失败",
     true},
    {Op::WriteAll,
     "写入所有参数", "写3000【设置寄存器】地址寄存器", "写入成功，再读回所有参数",
     "写入所有参数", "写入参数成功", "写入参数成功", "写入参数失败\r\n请重新导入参数并写入", "写入参数失败",
     false},
}};
// clang-format on

// Each range write of the operations table has its texts here, once.
constexpr bool textsMatchTable()
{
    int rangeWrites = 0;
    for (const OperationRow &row : kOperationTable) {
        if (row.kind != OpKind::RangeWrite)
            continue;
        ++rangeWrites;
        int texts = 0;
        for (const WriteOperation::Row &w : kRows)
            texts += w.op == row.op ? 1 : 0;
        if (texts != 1)
            return false;
    }
    return rangeWrites == int(kRows.size());
}
static_assert(textsMatchTable(), "one row of texts for each range write, and only for them");

} // namespace

const std::array<WriteOperation::Row, 5> &WriteOperation::rows() { return kRows; }

} // namespace engine

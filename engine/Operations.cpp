#include "engine/Operations.h"

#include "model/SharedState.h"

namespace engine {

namespace {

using S = SharedState;

constexpr const char *kPageTimeoutText = "参数设置超时\r\n请重新下载参数";
constexpr const char *kPageTimeoutCaption = "下载参数";

} // namespace

const std::array<OperationRow, kOpCount> &Operations::all()
{
    using tk::Icon;
    static const std::array<OperationRow, kOpCount> table{{
        {Op::Connect, &S::busyConnect, "连接光栅", true, "连接超时", nullptr, nullptr, Icon::None, {}},
        {Op::ReadAll, &S::busyReadAll, "读取所有参数", true, "读取所有参数超时", nullptr, nullptr, Icon::None, {}},
        {Op::Sampling, &S::busySampling, "自动采样", true, "连接超时", nullptr, nullptr, Icon::None,
         {&S::reqSampling, &S::reqSamplingStop, &S::busyLivePoll}},
        {Op::MaskApply, &S::busyMaskApply, "写屏蔽", true, "写屏蔽超时", "屏蔽设置超时\r\n请重新设置屏蔽值", "屏蔽设置",
         Icon::Warning, {&S::reqMaskApply}},
        {Op::Calibration, &S::busyCalibration, "对齐校准", true, "对齐校准超时", nullptr, nullptr, Icon::None,
         {&S::reqCalibration, &S::inCalibrationMode, &S::busyLivePoll}},
        {Op::DiagRead, &S::busyDiagRead, "读取【系统诊断】参数", true, "【系统诊断】读参数超时", nullptr, nullptr,
         Icon::None, {}},
        {Op::VersionRead, &S::busyVersionRead, "读取【版本信息】参数", true, "【版本信息】读参数超时", nullptr, nullptr,
         Icon::None, {}},
        {Op::CommRead, &S::busyCommRead, "读取【通讯配置】参数", true, "【通讯配置】读参数超时", nullptr, nullptr,
         Icon::None, {}},
        {Op::CommWrite, &S::busyCommWrite, "写入【通讯配置】参数", true, "【通讯配置】写参数超时", kPageTimeoutText,
         kPageTimeoutCaption, Icon::Warning, {&S::reqCommWrite}},
        {Op::SystemRead, &S::busySystemRead, "读取【系统配置】参数", true, "【系统配置】读参数超时", nullptr, nullptr,
         Icon::None, {}},
        {Op::SystemWrite, &S::busySystemWrite, "写入【系统配置】参数", true, "【系统配置】写参数超时",
         kPageTimeoutText, kPageTimeoutCaption, Icon::Warning, {&S::reqSystemWrite}},
        {Op::AnalogRead, &S::busyAnalogRead, "读取【模拟配置】参数", true, "【模拟配置】读参数超时", nullptr, nullptr,
         Icon::None, {}},
        {Op::AnalogWrite, &S::busyAnalogWrite, "写入【模拟配置】参数", true, "【模拟配置】写参数超时",
         kPageTimeoutText, kPageTimeoutCaption, Icon::Warning, {&S::reqAnalogWrite}},
        {Op::DiscreteRead, &S::busyDiscreteRead, "读取【离散配置】参数", true, "【离散配置】读参数超时", nullptr,
         nullptr, Icon::None, {}},
        {Op::DiscreteWrite, &S::busyDiscreteWrite, "写入【离散配置】参数", true, "【离散配置】写参数超时",
         kPageTimeoutText, kPageTimeoutCaption, Icon::Warning, {&S::reqDiscreteWrite}},
        {Op::WriteAll, &S::busyWriteAll, "写入所有参数", true, "写入所有参数超时", "写入失败\r\n请重新导入参数并写入",
         "写入所有参数", Icon::Error, {&S::reqWriteAll}},
        {Op::AutoAddress, &S::busyAutoAddress, "自动寻址", false, nullptr, nullptr, nullptr, Icon::None, {}},
    }};
    return table;
}

const OperationRow &Operations::row(Op op) { return all()[std::size_t(op)]; }

std::optional<Op> Operations::holder(const SharedState &st)
{
    for (const OperationRow &s : all())
        if (st.*s.busy)
            return s.op;
    return std::nullopt;
}

std::optional<Op> Operations::otherHolder(const SharedState &st, Op op)
{
    const bool calibrationIdle = st.busyCalibration && st.inCalibrationMode &&
                                 st.stageCalibration == CalibrationStage::Calibrating && !st.busyLivePoll;
    for (const OperationRow &s : all()) {
        if (s.op == op || !(st.*s.busy))
            continue;
        if (op == Op::MaskApply && s.op == Op::Calibration && calibrationIdle)
            continue;
        return s.op;
    }
    return std::nullopt;
}

} // namespace engine

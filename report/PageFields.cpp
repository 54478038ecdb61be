/*
 * Describes the controls of the program's pages as data, so that other code can go through a
 * page's values without knowing its dialog. Each builder function makes one PageSection, whose
 * fields tie a key and a label to a control id and, for some, to a register and the mask of the
 * bits concerned. sections() builds the list once and keeps it, section() looks a page up in it by
 * name, and value() reads a field's text from a dialog. The ids are the pages' own constants, so a
 * field belongs with its own page's dialog.
 */
#include "report/PageFields.h"

#include "model/Registers.h"
#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"
#include "pages/config/_5CommConfig.h"
#include "pages/config/_6PNVersionInfo.h"
#include "pages/config/_7SystemDiagno.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/MeasurementNames.h"

namespace {

// For registers that carry one value in each byte, or a single value across all 16 bits. Of
// 0x1234, kLow covers 0x34 and kHigh covers 0x12.
constexpr int kLow = 0x00FF;
constexpr int kHigh = 0xFF00;
constexpr int kAll = 0xFFFF;

PageSection measurement()
{
    PageSection s{QStringLiteral("measurement"), QStringLiteral("测量信息"), 0, {}};
    // No register or mask is given here, so those members keep PageField's defaults. Each
    // displayed measurement takes two fields, name and value, under one label; the keys tell them
    // apart.
    s.fields = {
        {"workState", "工作状态", meas::IDC_WORK_STATE},
        {"scanMode", "扫描方式", meas::IDC_SCAN_MODE},
        {"beamSpacing", "光束间距", meas::IDC_BEAM_SPACING},
        {"blocked", "遮光", meas::IDC_BLOCKED_COUNT},
        {"clear", "通光", meas::IDC_CLEAR_COUNT},
        {"masked", "屏蔽", meas::IDC_MASKED_COUNT},
        {"total", "总计", meas::IDC_TOTAL_COUNT},
        {"display1Name", "公示测量1", meas::IDC_NAME1},
        {"display1", "公示测量1", meas::IDC_VALUE1},
        {"display2Name", "公示测量2", meas::IDC_NAME2},
        {"display2", "公示测量2", meas::IDC_VALUE2},
    };
    // Codes run from 1 and the id array from 0: code 1 takes kValueBoxIds[0], code 20
    // kValueBoxIds[19]. The name serves as both key and label; a code without a name still gets
    // its field, with both texts empty.
    for (int code = 1; code <= 20; ++code) {
        const QString name = MeasurementNames::name(code).value_or(QString());
        s.fields.append({name, name, meas::kValueBoxIds[code - 1]});
    }
    s.fields.append({"AO1Peak", "AO1Peak", meas::IDC_AO1_PEAK});
    s.fields.append({"AO2Peak", "AO2Peak", meas::IDC_AO2_PEAK});
    return s;
}

PageSection system()
{
    using P = pages::_2SystemConfig;
    // Several controls share a register and differ in the mask. LowGainAndDisplayFlags has a value
    // in its low byte and two flags above it, 1 << 8 = 0x0100 and 1 << 9 = 0x0200, so the three do
    // not overlap.
    return {QStringLiteral("system"),
            QStringLiteral("系统配置"),
            1,
            {{"scanMethod", "扫描方法", P::IDC_SCAN_METHOD, reg::ScanMethodAndRemoteLine, kLow},
             {"remoteLine", "远程设置线（白色）", P::IDC_REMOTE_LINE, reg::ScanMethodAndRemoteLine, kHigh},
             {"display1", "公示测量1选择", P::IDC_MEASUREMENT1, reg::DisplayedMeasurements, kLow},
             {"display2", "公示测量2选择", P::IDC_MEASUREMENT2, reg::DisplayedMeasurements, kHigh},
             {"gain", "增益选择", P::IDC_GAIN, reg::PowerLevelAndGain, kHigh},
             {"lowGain", "低增益选择（细分）", P::IDC_LOW_GAIN, reg::LowGainAndDisplayFlags, kLow},
             {"displayDirection", "数码管显示方向", P::IDC_DIRECTION, reg::LowGainAndDisplayFlags, 1 << 8},
             {"irInterface", "Ir通信接口", P::IDC_IR, reg::LowGainAndDisplayFlags, 1 << 9}}};
}

PageSection analog()
{
    PageSection s{QStringLiteral("analog"), QStringLiteral("模拟配置"), 2, {}};
    for (int n = 0; n < 2; ++n) {
        const auto &o = pages::_3AnalogConfig::kOutputs[n];
        // n counts from 0 but keys and labels from 1, so the first output has keys such as
        // analog1.state.
        const QString key = QStringLiteral("analog%1.").arg(n + 1);
        const QString label = QStringLiteral("模拟量%1").arg(n + 1);
        const int control =
            reg::Analog1Control + reg::kAnalogOutputStride * n; // then the filter, the span's low and high values
        // Six settings share the low byte of the control register: four single bits (0, 1, 6 and
        // 7) and two pairs, 3 << 2 = 0x0C and 3 << 4 = 0x30. Together the masks make 0xFF without
        // overlap. The filter and the span values take a whole register each, at control + 1 to
        // control + 3.
        s.fields += {{key + "state", label + "状态", o.stateList, control, 1 << 6},
                     {key + "slope", label + "斜率", o.slopeList, control, 1 << 0},
                     {key + "binding", label + "绑定", o.bindingList, control, 1 << 1},
                     {key + "zero", label + "零值", o.zeroList, control, 3 << 2},
                     {key + "filter", label + "滤波速度", o.filterList, control + 1, kAll},
                     {key + "peak", label + "峰值捕获", o.peakList, control, 3 << 4},
                     {key + "peakReset", label + "峰值捕获复位", o.peakResetList, control, 1 << 7},
                     {key + "spanLow", label + "输出跨度低值", o.lowEdit, control + 2, kAll},
                     {key + "spanHigh", label + "输出跨度高值", o.highEdit, control + 3, kAll}};
    }
    return s;
}

PageSection discrete()
{
    PageSection s{QStringLiteral("discrete"), QStringLiteral("离散配置"), 3, {}};
    for (int n = 0; n < 2; ++n) {
        const auto &o = pages::_4DiscreteConfig::kOutputs[n];
        const QString key = QStringLiteral("discrete%1.").arg(n + 1);
        const QString label = QStringLiteral("离散量%1").arg(n + 1);
        const int control =
            reg::Discrete1Control + reg::kDiscreteOutputStride * n; // then the demodulation count and the four levels
        s.fields += {{key + "state", label + "状态", o.stateList, control, 1 << 0},
                     {key + "polarity", label + "极性", o.polarityList, control, 1 << 2},
                     {key + "mode", label + "模式", o.modeList, control, 1 << 3},
                     {key + "binding", label + "绑定", o.bindingList, control, 1 << 4}};
        // An output whose typeList is 0 gets no type field, so the positions of the fields after
        // it differ between outputs; the keys do not depend on this.
        if (o.typeList)
            s.fields.append({key + "type", label + "类型", o.typeList, control, 1 << 1});
        // Listed from the low side to the high side, not in register order: the offsets after the
        // demodulation count run 2, 4, 5, 3, since both hystereses come before both thresholds in
        // the registers.
        s.fields += {{key + "demodulation", label + "解调次数", o.demodulationEdit, control + 1, kAll},
                     {key + "lowHysteresis", label + "低迟滞", o.lowHysteresisEdit, control + 2, kAll},
                     {key + "lowThreshold", label + "低阈值", o.lowThresholdEdit, control + 4, kAll},
                     {key + "highThreshold", label + "高阈值", o.highThresholdEdit, control + 5, kAll},
                     {key + "highHysteresis", label + "高迟滞", o.highHysteresisEdit, control + 3, kAll}};
    }
    return s;
}

PageSection comm()
{
    using P = pages::_5CommConfig;
    return {QStringLiteral("comm"),
            QStringLiteral("通讯配置"),
            4,
            {{"address", "本机地址（1-247）", P::IDC_ADDRESS},
             {"baud", "波特率", P::IDC_BAUD},
             {"parity", "校验", P::IDC_PARITY}}};
}

PageSection version()
{
    using P = pages::_6PNVersionInfo;
    // ConfigurationReport finds this section by its name and puts another title on it, so the name
    // cannot change here alone.
    return {QStringLiteral("version"),
            QStringLiteral("版本信息"),
            5,
            {{"receiverPn", "接收器PN码", P::IDC_RECEIVER_PN},
             {"receiverSoftware", "接收器软件版本", P::IDC_RECEIVER_SOFTWARE},
             {"receiverHardware", "接收器硬件版本", P::IDC_RECEIVER_HARDWARE},
             {"emitterPn", "发射器PN码", P::IDC_EMITTER_PN},
             {"emitterSoftware", "发射器软件版本", P::IDC_EMITTER_SOFTWARE},
             {"emitterHardware", "发射器硬件版本", P::IDC_EMITTER_HARDWARE},
             {"commPn", "通讯PN码", P::IDC_COMM_PN},
             {"commSoftware", "通讯软件版本", P::IDC_COMM_SOFTWARE}}};
}

PageSection diagnostics()
{
    using P = pages::_7SystemDiagno;
    // powerLevel is the one field here with a register: the low byte of the one whose high byte is
    // the system page's gain.
    return {QStringLiteral("diagnostics"),
            QStringLiteral("系统诊断"),
            6,
            {{"receiverChannels", "接收器通道数", P::IDC_RECEIVER_CHANNELS},
             {"emitterChannels", "发射器通道数", P::IDC_EMITTER_CHANNELS},
             {"receiverBadChannel", "接收器第一个坏通道的位置", P::IDC_RECEIVER_BAD_CHANNEL},
             {"emitterBadChannel", "发射器第一个坏通道的位置", P::IDC_EMITTER_BAD_CHANNEL},
             {"powerLevel", "发射器发光功率等级", P::IDC_POWER_LEVEL, reg::PowerLevelAndGain, kLow},
             {"error", "错误代码", P::IDC_ERROR},
             {"hours", "工作时长（小时）", P::IDC_HOURS},
             {"discrete1", "离散量1输出状态", P::IDC_DISCRETE1},
             {"discrete2", "离散量2输出状态", P::IDC_DISCRETE2},
             {"analog1Da", "模拟量1输出DA值", P::IDC_ANALOG1_DA},
             {"analog2Da", "模拟量2输出DA值", P::IDC_ANALOG2_DA}}};
}

} // namespace

const QList<PageSection> &PageFields::sections()
{
    // Built on the first call and shared from then on, so references into it hold until the
    // program ends. The measurements have to stay first, because section() falls back on them.
    static const QList<PageSection> all{measurement(), system(),  analog(),     discrete(),
                                        comm(),        version(), diagnostics()};
    return all;
}

const PageSection &PageFields::section(const QString &name)
{
    for (const PageSection &s : sections())
        if (s.name == name)
            return s;
    // An unknown name yields the measurement section, not an error; a caller that must tell the
    // difference has to compare the name of what it got.
    return sections().first();
}

QString PageFields::value(const tk::Dialog &page, const PageField &field)
{
    const tk::Control &control = page.ctl(field.control);
    // For a drop list the value is the text of the selected entry, for other kinds the control's
    // own text.
    return control.kind() == tk::Kind::DropList ? control.selectedText() : control.text();
}

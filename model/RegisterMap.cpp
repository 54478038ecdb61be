/*
 * Builds the table that describes the curtain's registers: address, block, name, meaning, and how
 * the bits divide into fields with their codes or limits. Functions for groups of registers append
 * rows to one TableBuilder; build() runs them on the first call of all(), and the table does not
 * change afterwards. at() finds a row in it, while describe() and allowedValues() turn a row's
 * fields into text, passing names and choices through the caller's translation. A field with a
 * value list is shown by its texts, one without as a number.
 */
#include "model/RegisterMap.h"

#include "model/RegisterBlock.h"
#include "model/Registers.h"

#include <initializer_list>

namespace regmap {

namespace {

QString text(const char *utf8) { return QString::fromUtf8(utf8); }

// A list field whose codes count from `first` in the order of `items`.
Field list(const char *name, int shift, int width, std::initializer_list<const char *> items, int first = 0)
{
    // The shift is the field's lowest bit and the width its number of bits: 8, 8 is the high byte
    // of the register.
    Field f{text(name), shift, width, {}, 0, {}};
    int code = first;
    for (const char *item : items)
        f.values.push_back({code++, text(item)});
    return f;
}

// For codes that do not simply count up: they may start at 1, repeat a text or stand out of order.
// The pairs keep the order given here, and allowedValues() lists them in it.
Field listOf(const char *name, int shift, int width, std::initializer_list<ValueText> values)
{
    return Field{text(name), shift, width, values, 0, {}};
}

// A field without value texts, shown as a plain number. A note, where there is one, replaces the
// numeric maximum in allowedValues().
Field number(const char *name, int shift = 0, int width = 16, unsigned maximum = 0, const char *note = "")
{
    return Field{text(name), shift, width, {}, maximum, text(note)};
}

// The position is the code: 0 is 禁止, 1 is FBB, 14 is CLBB. An item inserted in the middle would
// shift the codes of those after it.
const std::initializer_list<const char *> kSelectableMeasurements = {
    "禁止", "FBB", "LBB", "TBB", "TRN", "CBB", "FBM", "LBM", "TBM", "CBM", "MBB", "OD", "ID", "CFBB", "CLBB"};

// The name for code c is at index c − 1. The first 14 follow the order of kSelectableMeasurements
// without its 禁止; the six from O1FBB on cannot be selected there.
const char *const kMeasurementNames[20] = {"FBB",   "LBB",   "TBB",   "TRN",   "CBB",   "FBM",  "LBM",
                                           "TBM",   "CBM",   "MBB",   "OD",    "ID",    "CFBB", "CLBB",
                                           "O1FBB", "O1LBB", "O2FBB", "O2LBB", "O3FBB", "O3LBB"};

// Collects the rows in the order they are added and derives each row's block from its address, so
// that the two cannot disagree.
class TableBuilder {
public:
    std::vector<Register> rows;

    void add(int address, const char *name, const char *meaning, const char *type, const char *unit,
             std::vector<Field> fields)
    {
        rows.push_back({address, blockOf(address), text(name), text(meaning), type, unit, std::move(fields)});
    }
    // For names put together at run time, such as the beam ranges of the mask registers.
    void add(int address, const QString &name, const char *meaning, const char *type, const char *unit,
             std::vector<Field> fields)
    {
        rows.push_back({address, blockOf(address), name, text(meaning), type, unit, std::move(fields)});
    }

private:
    static BlockId blockOf(int address)
    {
        // The high byte picks the block: 0x3025 & 0xFF00 is 0x3000. An address that matches no
        // case falls to Block4300, so a further block needs a case of its own.
        switch (address & 0xFF00) {
        case 0x3000: return BlockId::Block3000;
        case 0x3100: return BlockId::Block3100;
        case 0x3200: return BlockId::Block3200;
        case 0x4000: return BlockId::Block4000;
        case 0x4100: return BlockId::Block4100;
        case 0x4200: return BlockId::Block4200;
        default: return BlockId::Block4300;
        }
    }
};

void systemSettings(TableBuilder &t)
{
    // 0x0203, for example, has 3 in the low byte (双边扫-步进1) and 2 in the high byte (对齐校准).
    t.add(reg::ScanMethodAndRemoteLine, "扫描方法 / 远程设置线", "扫描方法（低字节）与远程设置线的功能（高字节）",
          "2 × uint8", "",
          {list("扫描方法", 0, 8,
                {"禁止", "直扫", "单边扫", "双边扫-步进1", "双边扫-步进2", "双边扫-步进4", "双边扫-步进8",
                 "双边扫-步进16", "双边扫-步进32"}),
           list("远程设置线（白色）", 8, 8,
                {"禁止", "远程控制功能", "对齐校准", "高电平扫描", "低电平扫描", "上升沿扫描一次", "下降沿扫描一次"})});
    // The gain codes start at 1. A gain byte of 0 has no text, so describe() shows it as the
    // number 0.
    t.add(reg::PowerLevelAndGain, "发光功率 / 增益", "发射器发光功率等级（低字节，0 = 禁止）与增益（高字节）",
          "2 × uint8", "",
          {number("发射器发光功率等级", 0, 8), listOf("增益选择", 8, 8, {{1, text("高增益")}, {2, text("低增益")}})});
    // The Ir bit is inverted against the outputs' state bits: 0 is 使能 and 1 is 禁止. So 0x0204 means
    // 30%, the default direction and Ir off.
    t.add(reg::LowGainAndDisplayFlags, "低增益 / 显示方向 / Ir",
          "低增益细分（低字节）、数码管显示方向（位8）、Ir通信接口（位9）", "bits", "",
          {list("低增益选择（细分）", 0, 8, {"10%", "15%", "20%", "25%", "30%", "35%", "40%", "45%", "50%"}),
           list("数码管显示方向", 8, 1, {"默认", "取反"}), list("Ir通信接口", 9, 1, {"使能", "禁止"})});
    t.add(reg::DisplayedMeasurements, "公示测量选择", "数码管显示的测量：公示测量1（低字节）与公示测量2（高字节）",
          "2 × uint8", "",
          {list("公示测量1选择", 0, 8, kSelectableMeasurements), list("公示测量2选择", 8, 8, kSelectableMeasurements)});
    // Reserved registers get rows too, so that at() finds them and their values can be described.
    for (int address : {0x3004, 0x3005})
        t.add(address, "保留", "没有页面显示；随参数文件保存和下载", "uint16", "", {number("保留")});
}

void analogOutputs(TableBuilder &t)
{
    const char *const state[] = {"模拟量1状态", "模拟量2状态"};
    const char *const slope[] = {"模拟量1斜率", "模拟量2斜率"};
    const char *const binding[] = {"模拟量1绑定", "模拟量2绑定"};
    const char *const zero[] = {"模拟量1零值", "模拟量2零值"};
    const char *const peak[] = {"模拟量1峰值捕获", "模拟量2峰值捕获"};
    const char *const peakReset[] = {"模拟量1峰值捕获复位", "模拟量2峰值捕获复位"};
    const char *const filter[] = {"模拟量1滤波速度", "模拟量2滤波速度"};
    const char *const spanLow[] = {"模拟量1输出跨度低值", "模拟量2输出跨度低值"};
    const char *const spanHigh[] = {"模拟量1输出跨度高值", "模拟量2输出跨度高值"};
    for (int n = 0; n < 2; ++n) {
        // Each output has four registers laid out alike, from control to control + 3; the second
        // output's begin one stride later.
        const int control = reg::Analog1Control + n * reg::kAnalogOutputStride;
        // 0x46, for example, sets bits 1, 2 and 6: negative slope, bound to 公示测量1, zero value 最小,
        // no peak capture, output enabled, reset 自动. Peak capture codes 0 and 2 both mean 禁止, so
        // both are listed for textOf() to find.
        t.add(control, n == 0 ? "模拟量1控制字" : "模拟量2控制字", "模拟量输出的斜率、绑定、零值、峰值捕获、状态",
              "bits", "",
              {list(slope[n], 0, 1, {"负斜率", "正斜率"}),
               listOf(binding[n], 1, 1, {{1, text("公示测量1")}, {0, text("公示测量2")}}),
               list(zero[n], 2, 2, {"保持", "最小", "最大"}),
               listOf(peak[n], 4, 2, {{0, text("禁止")}, {1, text("最大")}, {2, text("禁止")}, {3, text("最小")}}),
               list(state[n], 6, 1, {"禁止", "使能"}), list(peakReset[n], 7, 1, {"自动", "外部通讯"})});
        t.add(control + 1, filter[n], "模拟量输出的滤波速度", "uint16", "",
              {list(filter[n], 0, 16, {"快速", "中速", "慢速"})});
        t.add(control + 2, spanLow[n], "模拟量输出跨度的低端", "uint16", "beam", {number(spanLow[n], 0, 16, 4095)});
        t.add(control + 3, spanHigh[n], "模拟量输出跨度的高端", "uint16", "beam", {number(spanHigh[n], 0, 16, 4095)});
    }
}

void discreteOutputs(TableBuilder &t)
{
    const char *const names[2][10] = {
        {"离散量1控制字", "离散量1状态", "离散量1类型", "离散量1极性", "离散量1模式", "离散量1绑定", "离散量1解调次数",
         "离散量1低迟滞", "离散量1高迟滞", "离散量1低阈值"},
        {"离散量2控制字", "离散量2状态", "离散量2类型", "离散量2极性", "离散量2模式", "离散量2绑定", "离散量2解调次数",
         "离散量2低迟滞", "离散量2高迟滞", "离散量2低阈值"}};
    const char *const highThreshold[] = {"离散量1高阈值", "离散量2高阈值"};
    for (int n = 0; n < 2; ++n) {
        // Each output has six registers, from the control word to the high threshold at control +
        // 5.
        const int control = reg::Discrete1Control + n * reg::kDiscreteOutputStride;
        const auto &name = names[n];
        std::vector<Field> fields{list(name[1], 0, 1, {"禁止", "使能"})};
        // Only the second output has a type field in bit 1; for the first one that bit is left
        // undescribed.
        if (n == 1)
            fields.push_back(list(name[2], 1, 1, {"测量", "警告/健康状态"}));
        fields.push_back(list(name[3], 2, 1, {"PNP", "NPN"}));
        fields.push_back(list(name[4], 3, 1, {"常闭（NC）", "常开（NO）"}));
        fields.push_back(listOf(name[5], 4, 1, {{1, text("公示测量1")}, {0, text("公示测量2")}}));
        t.add(control, name[0], "离散量输出的状态、类型、极性、模式、绑定", "bits", "", std::move(fields));
        t.add(control + 1, name[6], "离散量输出的解调次数", "uint16", "", {number(name[6], 0, 16, 250)});
        // The limits of the four switching levels depend on N, so they are given as notes:
        // allowedValues() shows "0–N − 2" here.
        t.add(control + 2, name[7], "离散量输出的开关电平，以光束计", "uint16", "beam",
              {number(name[7], 0, 16, 0, "N − 2")});
        t.add(control + 3, name[8], "离散量输出的开关电平，以光束计", "uint16", "beam",
              {number(name[8], 0, 16, 0, "N + 1")});
        t.add(control + 4, name[9], "离散量输出的开关电平，以光束计", "uint16", "beam",
              {number(name[9], 0, 16, 0, "N − 1")});
        t.add(control + 5, highThreshold[n], "离散量输出的开关电平，以光束计", "uint16", "beam",
              {number(highThreshold[n], 0, 16, 0, "N")});
    }
}

void beamMask(TableBuilder &t)
{
    // Each register masks 16 beams, bit 0 being the lowest: the first row is named 1–16, the
    // second 17–32. Bit 3 of the second register is therefore beam 20.
    for (int address = reg::MaskFirst; address <= reg::MaskLast; ++address) {
        const int first = (address - reg::MaskFirst) * 16 + 1;
        t.add(address, text("光束屏蔽 %1–%2").arg(first).arg(first + 15), "位 n 为 1：该组第 n+1 束光被屏蔽", "bits",
              "", {number("屏蔽位")});
    }
}

void serialAndCalibration(TableBuilder &t)
{
    t.add(reg::AddressAndParity, "本机地址 / 校验", "光栅的 Modbus 地址（低字节）与校验（高字节）", "2 × uint8", "",
          {number("本机地址（1-247）", 0, 8, 247), list("校验", 8, 8, {"无校验", "奇校验", "偶检验"})});
    // The codes do not follow the speeds: 0 is 19200 and 1 is 9600. They are listed by rising
    // speed.
    t.add(reg::BaudCode, "波特率", "光栅的波特率代码（低字节）", "uint8", "",
          {listOf("波特率", 0, 8, {{1, text("9600")}, {0, text("19200")}, {2, text("38400")}})});
    t.add(0x3102, "保留", "没有页面显示", "uint16", "", {number("保留")});
    // Every calibration command writes the whole block: the command code
    // (Setting/Calibration.ini), a 1, and the command itself.
    t.add(0x3200, "校准命令码（第1字）", "每条校准命令都随附的命令码，须与光栅一致（Calibration.ini）", "uint16 hex",
          "", {number("校准命令码（第1字）")});
    t.add(0x3201, "校准命令码（第2字）", "每条校准命令都随附的命令码，须与光栅一致（Calibration.ini）", "uint16 hex",
          "", {number("校准命令码（第2字）")});
    t.add(0x3202, "校准命令标志", "每条校准命令都写 1", "uint16", "", {number("校准命令标志", 0, 16, 1)});
    // Codes 1 and 3 are commands to write, while 2 is only read back, as the state during
    // calibration.
    t.add(reg::CalibrationCommand, "校准命令", "写 1 进入校准，写 3 停止；读回 2 表示光栅处于校准状态", "uint16", "",
          {listOf("校准命令", 0, 16, {{1, text("进入校准")}, {2, text("校准中")}, {3, text("停止校准")}})});
}

void liveStatus(TableBuilder &t)
{
    t.add(reg::EmitterBeams, "发射器通道数", "发射器的光束数", "uint16", "beam", {number("发射器通道数")});
    t.add(reg::EmitterFirstBadBeam, "发射器第一个坏通道的位置", "0 = 没有坏通道", "uint16", "beam",
          {number("发射器第一个坏通道的位置")});
    t.add(reg::ReceiverBeams, "接收器通道数", "光栅的光束数（参数文件中的光束数）", "uint16", "beam",
          {number("接收器通道数")});
    t.add(reg::ReceiverFirstBadBeam, "接收器第一个坏通道的位置", "0 = 没有坏通道", "uint16", "beam",
          {number("接收器第一个坏通道的位置")});
    t.add(0x4004, "保留", "没有页面显示", "uint16", "", {number("保留")});
    t.add(reg::WorkState, "工作状态", "高字节为错误代码，0 = 工作正常", "2 × uint8", "", {number("错误代码", 8, 8)});
    // 0x0101, for example, reads as a successful calibration with output 1 ON and output 2 OFF.
    t.add(reg::OutputsAndCalibrationResult, "输出状态 / 校准结果",
          "低字节为 1：校准成功；位8、位9：离散量1、2的输出状态", "bits", "",
          {number("校准结果", 0, 8), list("离散量1输出状态", 8, 1, {"OFF", "ON"}),
           list("离散量2输出状态", 9, 1, {"OFF", "ON"})});
    t.add(reg::Analog1Da, "模拟量1输出DA值", "模拟量1输出的 DA 值", "uint16", "", {number("模拟量1输出DA值")});
    t.add(reg::Analog2Da, "模拟量2输出DA值", "模拟量2输出的 DA 值", "uint16", "", {number("模拟量2输出DA值")});
    t.add(reg::BeamSpacing, "光束间距", "光束间距（低字节，毫米）", "uint8", "mm",
          {listOf("光束间距", 0, 8, {{5, text("5.0mm")}, {10, text("10.0mm")}, {20, text("20.0mm")}})});
    // The 32-bit hours are split over two rows, each described by itself: a high word of 1 and a
    // low word of 10 make 65536 + 10 = 65546 hours.
    t.add(reg::OperatingHoursLow, "工作时长（低字）", "工作时长的低 16 位", "uint32 low word", "h",
          {number("工作时长（低字）")});
    t.add(reg::OperatingHoursHigh, "工作时长（高字）", "工作时长的高 16 位", "uint32 high word", "h",
          {number("工作时长（高字）")});
    // The field carries the raw count of quarters: a register of 10 stands for 2.5, but describe()
    // shows 10.
    t.add(reg::Displayed1Value, "公示测量1", "公示测量1的值，以 1/4 为单位", "uint16 × 0.25", "",
          {number("公示测量1")});
    t.add(reg::Displayed2Value, "公示测量2", "公示测量2的值，以 1/4 为单位", "uint16 × 0.25", "",
          {number("公示测量2")});
    // Thirty registers of 16 beams cover beams 1 to 480; the last row is named 465–480.
    for (int address = reg::BlockedFirst; address < reg::BlockedFirst + 30; ++address) {
        const int first = (address - reg::BlockedFirst) * 16 + 1;
        t.add(address, text("遮光状态 %1–%2").arg(first).arg(first + 15), "位 n 为 1：该组第 n+1 束光被遮挡", "bits",
              "", {number("遮光位")});
    }
}

void measurements(TableBuilder &t)
{
    // Code 1 (FBB) sits at MeasurementFirst, and each following code one register further.
    for (int code = 1; code <= 20; ++code)
        t.add(reg::MeasurementFirst + code - 1, text(kMeasurementNames[code - 1]), "测量值，以 1/4 为单位",
              "uint16 × 0.25", "", {number(kMeasurementNames[code - 1])});
    t.add(reg::Ao1Peak, "AO1Peak", "模拟量1的峰值，以 1/4 为单位", "uint16 × 0.25", "", {number("AO1Peak")});
    t.add(reg::Ao2Peak, "AO2Peak", "模拟量2的峰值，以 1/4 为单位", "uint16 × 0.25", "", {number("AO2Peak")});
}

void versions(TableBuilder &t)
{
    // One module's share of the version block: six registers of PN code from pnFirst, and one
    // register holding its versions.
    struct Module {
        int pnFirst;
        const char *pn;
        int versions;
        const char *software;
        const char *hardware; // nullptr: the module shows none
    };
    const Module modules[] = {
        {reg::ReceiverPnFirst, "接收器PN码", reg::ReceiverVersions, "接收器软件版本", "接收器硬件版本"},
        {reg::EmitterPnFirst, "发射器PN码", reg::EmitterVersions, "发射器软件版本", "发射器硬件版本"},
        {reg::CommPnFirst, "通讯PN码", reg::CommVersions, "通讯软件版本", nullptr},
    };
    for (const Module &m : modules) {
        for (int k = 0; k < 6; ++k)
            t.add(m.pnFirst + k, text("%1 第%2字").arg(text(m.pn)).arg(k + 1), "PN码的 4 位十六进制数", "uint16 hex",
                  "", {number(m.pn)});
        // The hardware version is the low byte and the software version the high byte, so 0x0203
        // is software 2, hardware 3. Without a hardware name the low byte gets no field, and
        // describe() leaves it out.
        std::vector<Field> fields;
        if (m.hardware)
            fields.push_back(number(m.hardware, 0, 8));
        fields.push_back(number(m.software, 8, 8));
        t.add(m.versions, m.hardware ? "软件版本 / 硬件版本" : "软件版本", "版本：高字节软件，低字节硬件（显示为 Vxx）",
              "2 × uint8", "", std::move(fields));
    }
}

std::vector<Register> build()
{
    TableBuilder t;
    systemSettings(t);
    analogOutputs(t);
    discreteOutputs(t);
    beamMask(t);
    serialAndCalibration(t);
    liveStatus(t);
    measurements(t);
    versions(t);
    // The rows are a member of a local object, not a local themselves, so without the move the
    // whole table would be copied.
    return std::move(t.rows);
}

} // namespace

// Empty when the code is not listed; describe() relies on that to fall back to the number.
QString Field::textOf(unsigned code) const
{
    for (const ValueText &v : values)
        if (unsigned(v.code) == code)
            return v.text;
    return {};
}

std::uint8_t Register::readFunction() const
{
    // In Modbus, 0x03 reads holding registers and 0x04 reads input registers; the 0x4xxx blocks
    // are read with the latter.
    return block == BlockId::Block3000 || block == BlockId::Block3100 || block == BlockId::Block3200 ? 0x03 : 0x04;
}

// The settings blocks are written whole or by page, the calibration block
// whole with every calibration command.
std::uint8_t Register::writeFunction() const
{
    // 0x10 is Modbus' write of multiple registers; 0 means that the block is not written.
    const bool written = block == BlockId::Block3000 || block == BlockId::Block3100 || block == BlockId::Block3200;
    return written ? 0x10 : 0;
}

// Joins the fields with semicolons and names them only when there are several. The baud rate has
// one field, so untranslated it gives "1 9600 | 0 19200 | 2 38400".
QString Register::allowedValues(const std::function<QString(const QString &)> &translate) const
{
    QStringList parts;
    for (const Field &f : fields) {
        QString allowed;
        if (!f.values.empty()) {
            QStringList choices;
            for (const ValueText &v : f.values)
                choices << QStringLiteral("%1 %2").arg(v.code).arg(translate(v.text));
            allowed = choices.join(QStringLiteral(" | ")); // the texts themselves may hold commas
        } else {
            allowed = QStringLiteral("0–%1").arg(f.maximumNote.isEmpty() ? QString::number(f.top()) : f.maximumNote);
        }
        parts << (fields.size() > 1 ? translate(f.name) + QStringLiteral(": ") + allowed : allowed);
    }
    return parts.join(QStringLiteral("; "));
}

const std::vector<Register> &all()
{
    // Built on the first call and constant from then on, so references and the pointers from at()
    // stay valid while the program runs.
    static const std::vector<Register> table = build();
    return table;
}

// Searches row by row and gives nullptr for an address without a row, which the caller has to
// check.
const Register *at(int address)
{
    for (const Register &r : all())
        if (r.address == address)
            return &r;
    return nullptr;
}

QString blockName(BlockId block)
{
    // Indexed by the BlockId's value, so the names must keep the enum's order: Block4000 is 3 and
    // gives "4000".
    static const char *const names[kBlockCount] = {"3000", "3100", "3200", "4000", "4100", "4200", "4300"};
    return QString::fromLatin1(names[int(block)]);
}

// Gives each field as its name and value: a baud code of 2 becomes "波特率: 38400", while an unlisted
// 7 becomes "波特率: 7".
QString describe(const Register &r, std::int32_t value, const std::function<QString(const QString &)> &translate)
{
    QStringList parts;
    for (const Field &f : r.fields) {
        const unsigned code = f.of(value);
        // The digits of a number field go through translate as well, so translate has to return a
        // text it does not know unchanged.
        const QString shown = f.values.empty() ? QString::number(code) : f.textOf(code);
        parts << translate(f.name) + QStringLiteral(": ") +
                     (shown.isEmpty() ? QString::number(code) : translate(shown));
    }
    return parts.join(QStringLiteral("; "));
}

} // namespace regmap

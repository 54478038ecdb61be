#include "pages/config/_4DiscreteConfig.h"

#include "engine/TransactionEngine.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/config/ConfigLists.h"
#include "pages/config/RegisterBits.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <algorithm>

namespace pages {

using namespace RegisterBits;

namespace {

// Control word bits.
constexpr int kStateBit = 0;
constexpr int kTypeBit = 1; // output 2: 0 measurement, 1 warning/health state
constexpr int kPolarityBit = 2;
constexpr int kModeBit = 3;
constexpr int kBindingBit = 4;

// Registers after the control word.
constexpr int kDemodulation = 1, kLowHysteresis = 2, kHighHysteresis = 3, kLowThreshold = 4, kHighThreshold = 5;

std::vector<ConfigPage::BitList> bitLists(const _4DiscreteConfig::Output &o)
{
    std::vector<ConfigPage::BitList> lists = {
        {o.stateList, o.control, kStateBit},
        {o.polarityList, o.control, kPolarityBit},
        {o.modeList, o.control, kModeBit},
        {o.bindingList, o.control, kBindingBit, true},
    };
    if (o.typeList)
        lists.push_back({o.typeList, o.control, kTypeBit});
    return lists;
}

// Bounds are unsigned; below zero they stay at zero.
unsigned minus(unsigned value, unsigned amount) { return value > amount ? value - amount : 0; }

} // namespace

const _4DiscreteConfig::Output _4DiscreteConfig::kOutputs[2] = {
    {reg::Discrete1Control, 1010, 1011, 1012, 1013, 0, 1602, 1016, 1603, 1605, 1014, 1035, 1036, 1030, 1031, 1034},
    {reg::Discrete2Control, 1019, 1020, 1021, 1022, 1023, 1027, 1026, 1604, 1018, 1025, 1039, 1038, 1032, 1033, 1037},
};

_4DiscreteConfig::_4DiscreteConfig(PageHost &host)
    : ConfigPage(137, host,
                 {engine::Op::DiscreteRead,
                  engine::Op::DiscreteWrite,
                  IDC_READ,
                  IDC_WRITE,
                  {IDC_TITLE_OUTPUT1, IDC_TITLE_OUTPUT2}})
    , m_levels(*this, levelBindings())
{
}

std::vector<UIntFields::Binding> _4DiscreteConfig::levelBindings()
{
    std::vector<UIntFields::Binding> bindings;
    for (const Output &o : kOutputs) {
        bindings.push_back({o.demodulationEdit, o.control + kDemodulation});
        bindings.push_back({o.lowHysteresisEdit, o.control + kLowHysteresis});
        bindings.push_back({o.lowThresholdEdit, o.control + kLowThreshold});
        bindings.push_back({o.highThresholdEdit, o.control + kHighThreshold});
        bindings.push_back({o.highHysteresisEdit, o.control + kHighHysteresis});
    }
    return bindings;
}

// The binding lists name the displayed measurements, and the mode items of
// output 2 follow its type, as the device had them when the page was shown.
// The edits show their fields from the start.
void _4DiscreteConfig::onInitDialog()
{
    fillLists(*this, st());
    m_levels.show();
}

void _4DiscreteConfig::fillLists(tk::Dialog &view, const SharedState &images)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    auto D = [&images](int reg) { return images.Block3000.dev(reg); };
    for (const Output &o : kOutputs) {
        ConfigLists::fill(ctl(o.stateList), {"禁止", "使能"});
        ConfigLists::fill(ctl(o.polarityList), {"PNP", "NPN"});
        ConfigLists::fill(ctl(o.modeList), {"常闭（NC）", "常开（NO）"});
        ConfigLists::fillBinding(ctl(o.bindingList), D(reg::DisplayedMeasurements));
    }
    ConfigLists::fill(ctl(kOutputs[1].typeList), {"测量", "警告/健康状态"});
    fillModeList(view, bit(D(kOutputs[1].control), kTypeBit));
}

// A warning/health output is healthy or alarmed rather than closed or open.
void _4DiscreteConfig::fillModeList(tk::Dialog &view, int type)
{
    tk::Control &modes = view.ctl(kOutputs[1].modeList);
    if (type)
        ConfigLists::fill(modes, {"健康（Health）", "报警（Alarm）"});
    else
        ConfigLists::fill(modes, {"常闭（NC）", "常开（NO）"});
}

// The mode items stay as they are: a type changed by the device shows in
// them only when the page is shown again.
void _4DiscreteConfig::RefreshPage()
{
    takeDeviceImage();
    showImages(*this, st());
    m_levels.load(st().Block3000.DeviceImage);
}

void _4DiscreteConfig::showImages(tk::Dialog &view, const SharedState &images)
{
    for (const Output &o : kOutputs)
        showBitLists(view, images.Block3000, bitLists(o));
    UIntFields levels(view, levelBindings());
    levels.load(images.Block3000.DeviceImage);
    levels.show();
}

void _4DiscreteConfig::onClicked(int id)
{
    m_levels.read();
    if (id == IDC_READ)
        onReadButton();
    else if (id == IDC_WRITE)
        onWriteButton();
    m_levels.show();
}

void _4DiscreteConfig::onSelChange(int id)
{
    m_levels.read();
    const int i = ctl(id).curSel();
    if (i < 0)
        return;
    for (const Output &o : kOutputs)
        if (editBitList(bitLists(o), id) && id == o.typeList)
            selectType(i);
}

// The mode items change with the type; the mode itself (bit 3) stays.
void _4DiscreteConfig::selectType(int index)
{
    const Output &o = kOutputs[1];
    fillModeList(*this, index != 0);
    ctl(o.modeList).setCurSel(bit(E(o.control), kModeBit));
}

unsigned _4DiscreteConfig::beamCount() const { return unsigned(std::max(st().ChannelCount, 0)); }

unsigned _4DiscreteConfig::edited(int edit) { return unsigned(E(m_levels.reg(edit))); }

void _4DiscreteConfig::store(int edit, unsigned value)
{
    E(m_levels.reg(edit)) = std::int32_t(value);
    m_levels.set(edit, value);
}

// Typing keeps each level within the beam array but does not compare the
// levels with each other; the write does.
void _4DiscreteConfig::onEditChange(int id)
{
    if (!m_levels.binds(id))
        return;
    if (m_levels.read(id)) {
        for (const Output &o : kOutputs)
            clampTyped(o, id);
    }
    m_levels.show();
}

// With N beams: low hysteresis up to N - 2, low threshold up to N - 1,
// high threshold up to N, high hysteresis up to N + 1. A high threshold
// typed at N or above also puts the high hysteresis at N + 1. A curtain
// that reports fewer than two beams gets bounds of 0 where N - 1 or N - 2
// would fall below zero.
void _4DiscreteConfig::clampTyped(const Output &o, int edit)
{
    const unsigned n = beamCount();
    const unsigned value = m_levels.value(edit);
    if (edit == o.demodulationEdit) {
        store(edit, std::min(value, kDemodulationMax));
    } else if (edit == o.lowHysteresisEdit) {
        store(edit, std::min(value, RegisterLimits::lowHysteresisMax(n)));
    } else if (edit == o.lowThresholdEdit) {
        store(edit, std::min(value, RegisterLimits::lowThresholdMax(n)));
    } else if (edit == o.highThresholdEdit) {
        store(edit, std::min(value, RegisterLimits::highThresholdMax(n)));
        if (value >= n)
            store(o.highHysteresisEdit, RegisterLimits::highHysteresisMax(n));
    } else if (edit == o.highHysteresisEdit) {
        store(edit, std::min(value, RegisterLimits::highHysteresisMax(n)));
    }
}

void _4DiscreteConfig::onSpin(int id, int delta)
{
    m_levels.read();
    const Arrow arrow = delta == -1 ? Arrow::Up : delta == 1 ? Arrow::Down : Arrow::None;
    for (const Output &o : kOutputs)
        stepLevel(o, id, arrow);
    m_levels.show();
}

// The arrows keep the levels of an output in order (low hysteresis < low
// threshold < high threshold < high hysteresis) and the low threshold at 1
// or more. The value stepped is the EditImage's; its neighbours are the
// values shown. A level found out of order is pulled back next to its
// neighbour whatever the arrow; a threshold that moves drags its hysteresis
// along.
void _4DiscreteConfig::stepLevel(const Output &o, int spin, Arrow arrow)
{
    const bool up = arrow == Arrow::Up, down = arrow == Arrow::Down;
    const unsigned n = beamCount();
    const unsigned lowThreshold = m_levels.value(o.lowThresholdEdit);
    const unsigned highThreshold = m_levels.value(o.highThresholdEdit);

    if (spin == o.demodulationSpin) {
        unsigned v = edited(o.demodulationEdit);
        if (up && v < kDemodulationMax)
            ++v;
        else if (down && v > 0)
            --v;
        store(o.demodulationEdit, v);
    } else if (spin == o.lowHysteresisSpin) {
        unsigned v = edited(o.lowHysteresisEdit);
        if (v >= lowThreshold)
            v = minus(lowThreshold, 1);
        else if (up)
            v = v < lowThreshold - 1 ? v + 1 : lowThreshold - 1;
        else if (down && v > 0)
            --v;
        store(o.lowHysteresisEdit, v);
    } else if (spin == o.lowThresholdSpin) {
        unsigned v = edited(o.lowThresholdEdit);
        if (v >= highThreshold)
            v = minus(highThreshold, 1);
        else if (up)
            v = v < highThreshold - 1 ? v + 1 : highThreshold - 1;
        else if (down)
            v = v > 1 ? v - 1 : 1;
        store(o.lowThresholdEdit, v);
        if (edited(o.lowHysteresisEdit) >= v)
            store(o.lowHysteresisEdit, minus(v, 1));
    } else if (spin == o.highThresholdSpin) {
        unsigned v = edited(o.highThresholdEdit);
        if (v <= lowThreshold)
            v = lowThreshold + 1;
        else if (up && v < n)
            ++v;
        else if (down)
            v = v > lowThreshold + 1 ? v - 1 : lowThreshold + 1;
        store(o.highThresholdEdit, v);
        if (edited(o.highHysteresisEdit) <= v)
            store(o.highHysteresisEdit, v + 1);
    } else if (spin == o.highHysteresisSpin) {
        unsigned v = edited(o.highHysteresisEdit);
        if (v <= highThreshold)
            v = highThreshold + 1;
        else if (up)
            v = v < n + 1 ? v + 1 : n + 1;
        else if (down && v > highThreshold + 1)
            --v;
        store(o.highHysteresisEdit, v);
    }
}

std::optional<ConfigPage::Refusal> _4DiscreteConfig::refusal(const Values &values)
{
    auto V = [&values](int reg) { return values[std::size_t(reg - Block3000Type::start)]; };
    const char *const messages[2] = {"离散量输出1数据设置错误\r\n请重新设置", "离散量输出2数据设置错误\r\n请重新设置"};
    for (int k = 0; k < 2; ++k) {
        const int c = kOutputs[k].control;
        const std::int32_t lowHysteresis = V(c + kLowHysteresis), lowThreshold = V(c + kLowThreshold);
        const std::int32_t highThreshold = V(c + kHighThreshold), highHysteresis = V(c + kHighHysteresis);
        if (!(lowHysteresis < lowThreshold && lowThreshold < highThreshold && highThreshold < highHysteresis))
            return Refusal{QString::fromUtf8(messages[k]), QStringLiteral("设置错误")};
    }
    return std::nullopt;
}

bool _4DiscreteConfig::writeAllowed() { return allowed(refusal(st().Block3000.EditImage)); }

} // namespace pages

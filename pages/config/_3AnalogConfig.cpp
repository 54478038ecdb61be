#include "pages/config/_3AnalogConfig.h"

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
constexpr int kSlopeBit = 0;
constexpr int kBindingBit = 1;
constexpr int kZeroShift = 2; // bits 2-3: 0 hold, 1 minimum, 2 maximum
constexpr int kPeakOnBit = 4;
constexpr int kPeakMinimumBit = 5;
constexpr int kStateBit = 6;
constexpr int kPeakResetBit = 7;

constexpr int kZeroChoices = 3;
constexpr int kFilterChoices = 3;

// Peak-capture list items.
enum Peak { PeakOff, PeakMinimum, PeakMaximum };

std::vector<ConfigPage::BitList> bitLists(const _3AnalogConfig::Output &o)
{
    return {
        {o.stateList, o.control, kStateBit},
        {o.slopeList, o.control, kSlopeBit},
        {o.bindingList, o.control, kBindingBit, true},
        {o.peakResetList, o.control, kPeakResetBit},
    };
}

} // namespace

const _3AnalogConfig::Output _3AnalogConfig::kOutputs[2] = {
    {reg::Analog1Control, 1584, 1585, 1586, 1587, 1014, 1015, 1016, 1588, 1589, 1597, 1598},
    {reg::Analog2Control, 1590, 1591, 1592, 1593, 1594, 1024, 1025, 1595, 1596, 1599, 1600},
};

_3AnalogConfig::_3AnalogConfig(PageHost &host)
    : ConfigPage(136, host,
                 {engine::Op::AnalogRead,
                  engine::Op::AnalogWrite,
                  IDC_READ,
                  IDC_WRITE,
                  {IDC_TITLE_OUTPUT1, IDC_TITLE_OUTPUT2}})
    , m_spans(*this, spanBindings())
{
}

std::vector<UIntFields::Binding> _3AnalogConfig::spanBindings()
{
    return {{kOutputs[0].lowEdit, kOutputs[0].control + 2},
            {kOutputs[0].highEdit, kOutputs[0].control + 3},
            {kOutputs[1].lowEdit, kOutputs[1].control + 2},
            {kOutputs[1].highEdit, kOutputs[1].control + 3}};
}

// The binding lists name the displayed measurements as the device had them
// when the page was shown. The edits show their fields from the start, so
// that every edit holds a number before the first read.
void _3AnalogConfig::onInitDialog()
{
    fillLists(*this, st());
    m_spans.show();
}

void _3AnalogConfig::fillLists(tk::Dialog &view, const SharedState &images)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    for (const Output &o : kOutputs) {
        ConfigLists::fill(ctl(o.stateList), {"禁止", "使能"});
        ConfigLists::fill(ctl(o.slopeList), {"负斜率", "正斜率"});
        ConfigLists::fillBinding(ctl(o.bindingList), images.Block3000.dev(reg::DisplayedMeasurements));
        ConfigLists::fill(ctl(o.zeroList), {"保持", "最小", "最大"});
        ConfigLists::fill(ctl(o.filterList), {"快速", "中速", "慢速"});
        ConfigLists::fill(ctl(o.peakList), {"禁止", "最小", "最大"});
        ConfigLists::fill(ctl(o.peakResetList), {"自动", "外部通讯"});
    }
}

void _3AnalogConfig::RefreshPage()
{
    takeDeviceImage();
    showImages(*this, st());
    m_spans.load(st().Block3000.DeviceImage);
}

void _3AnalogConfig::showImages(tk::Dialog &view, const SharedState &images)
{
    for (const Output &o : kOutputs)
        showOutput(view, images.Block3000, o);
    UIntFields spans(view, spanBindings());
    spans.load(images.Block3000.DeviceImage);
    spans.show();
}

// A value at zero or a filter speed the lists do not offer leaves them as
// they were.
void _3AnalogConfig::showOutput(tk::Dialog &view, const Block3000Type &images, const Output &o)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    auto D = [&images](int reg) { return images.dev(reg); };
    const std::int32_t c = D(o.control);
    showBitLists(view, images, bitLists(o));
    const int zero = (c >> kZeroShift) & 3;
    if (zero < kZeroChoices)
        ctl(o.zeroList).setCurSel(zero);
    if (lowByte(D(o.filter())) < kFilterChoices)
        ctl(o.filterList).setCurSel(lowByte(D(o.filter())));
    const Peak peak = !bit(c, kPeakOnBit) ? PeakOff : bit(c, kPeakMinimumBit) ? PeakMinimum : PeakMaximum;
    ctl(o.peakList).setCurSel(peak);
}

void _3AnalogConfig::onClicked(int id)
{
    m_spans.read();
    if (id == IDC_READ)
        onReadButton();
    else if (id == IDC_WRITE)
        onWriteButton();
    m_spans.show();
}

void _3AnalogConfig::onSelChange(int id)
{
    m_spans.read();
    const int i = ctl(id).curSel();
    if (i < 0)
        return;
    for (const Output &o : kOutputs)
        if (editBitList(bitLists(o), id) || editOutputList(o, id, i))
            return;
}

bool _3AnalogConfig::editOutputList(const Output &o, int id, int i)
{
    std::int32_t &c = E(o.control);
    if (id == o.zeroList) {
        setField(c, kZeroShift, 2, i);
    } else if (id == o.filterList) {
        E(o.filter()) = i;
    } else if (id == o.peakList) {
        // "禁止" leaves the kind bit alone; "最小" and "最大" set it anew.
        setBit(c, kPeakOnBit, i != PeakOff);
        if (i != PeakOff)
            setBit(c, kPeakMinimumBit, i == PeakMinimum);
    } else {
        return false;
    }
    return true;
}

// Typing is clamped to the span's range; low and high are compared only
// when writing.
void _3AnalogConfig::onEditChange(int id)
{
    if (!m_spans.binds(id))
        return;
    if (m_spans.read(id)) {
        const unsigned value = std::min(m_spans.value(id), kSpanMax);
        m_spans.set(id, value);
        E(m_spans.reg(id)) = std::int32_t(value);
    }
    m_spans.show();
}

void _3AnalogConfig::onSpin(int id, int delta)
{
    m_spans.read();
    for (const Output &o : kOutputs)
        if (id == o.lowSpin || id == o.highSpin)
            stepSpan(o, id, delta);
    m_spans.show();
}

// The arrows keep the span rising: the low value stops one below the high
// value shown, the high value one above the low value shown. The up arrow
// reports -1, the down arrow +1; the larger steps reported while an arrow
// is held move nothing.
void _3AnalogConfig::stepSpan(const Output &o, int spin, int delta)
{
    if (delta != -1 && delta != 1)
        return;
    const bool up = delta == -1;
    const bool low = spin == o.lowSpin;
    const int edit = low ? o.lowEdit : o.highEdit;
    unsigned value = unsigned(E(m_spans.reg(edit)));
    if (low) {
        const unsigned high = m_spans.value(o.highEdit);
        const unsigned top = high > 0 ? high - 1 : 0;
        if (up)
            value = value < top ? value + 1 : top;
        else if (value > 0)
            --value;
    } else {
        const unsigned bottom = m_spans.value(o.lowEdit) + 1;
        if (up)
            value = value < kSpanMax ? value + 1 : value;
        else
            value = value > bottom ? value - 1 : bottom;
    }
    E(m_spans.reg(edit)) = std::int32_t(value);
    m_spans.set(edit, value);
}

std::optional<ConfigPage::Refusal> _3AnalogConfig::refusal(const Values &values)
{
    auto V = [&values](int reg) { return values[std::size_t(reg - Block3000Type::start)]; };
    const char *const messages[2] = {"模拟量输出1跨度设置错误\r\n请重新设置", "模拟量输出2跨度设置错误\r\n请重新设置"};
    for (int k = 0; k < 2; ++k)
        if (V(kOutputs[k].control + 2) >= V(kOutputs[k].control + 3))
            return Refusal{QString::fromUtf8(messages[k]), QStringLiteral("设置错误")};
    return std::nullopt;
}

bool _3AnalogConfig::writeAllowed() { return allowed(refusal(st().Block3000.EditImage)); }

} // namespace pages

/*
 * Turns register images into the texts of the diagnostics dialog and starts the read that renews
 * them. A click on the read button goes through onClicked() to the base page's requestRead();
 * RefreshPage() then hands the shared state to showImages(), which formats the registers with the
 * static text helpers. Since showImages() is static and touches just the view and images it is
 * given, it needs no page object.
 */
#include "pages/config/_7SystemDiagno.h"

#include "engine/TransactionEngine.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace pages {

namespace {

constexpr int kGroupTitles[] = {1046, 1047, 1048};
// Holds the ids showImages() writes to; a new value box must be added here too, or ctlColor()
// leaves it with the default look.
constexpr int kValueBoxes[] = {1020, 1558, 1565, 1559, 1560, 1021, 1022, 1561, 1562, 1563, 1564};

// Bits of 0x4006 that follow the discrete outputs.
constexpr int kDiscrete1Bit = 1 << 8;
constexpr int kDiscrete2Bit = 1 << 9;

// Taking the array by reference lets N be deduced, so the search needs no separate length.
template <std::size_t N>
bool contains(const int (&ids)[N], int id)
{
    return std::find(std::begin(ids), std::end(ids), id) != std::end(ids);
}

QString onOff(bool on) { return on ? QStringLiteral("ON") : QStringLiteral("OFF"); }

} // namespace

_7SystemDiagno::_7SystemDiagno(PageHost &host)
    : Page(140, host)
{
    setReadOperation(engine::Op::DiagRead, IDC_READ);
}

QString _7SystemDiagno::powerLevelText(int level)
{
    return level == 0 ? QStringLiteral("禁止") : QStringLiteral("%1级").arg(level);
}

// Only the high byte tells whether there is an error; the low byte is its
// detail, shown as E and two hex digits.
QString _7SystemDiagno::errorText(std::int32_t reg)
{
    const int code = (reg >> 8) & 0xFF;
    if (code == 0)
        return QStringLiteral("光栅工作正常");
    // The code is printed in decimal but the detail in hex: 0x0B1F gives code 11 and E1F.
    return QStringLiteral("错误代码：%1（E%2）").arg(code).arg(QString::asprintf("%02X", unsigned(reg & 0xFF)));
}

std::uint32_t _7SystemDiagno::operatingHours(std::int32_t high, std::int32_t low)
{
    // Both halves are masked and widened to unsigned before the shift, so a high word of 0x8000 or
    // more cannot overflow a signed int. High 1 and low 0x86A0 give 65536 + 34464 = 100000.
    return (std::uint32_t(high & 0xFFFF) << 16) + std::uint32_t(low & 0xFFFF);
}

void _7SystemDiagno::RefreshPage() { showImages(*this, st()); }

void _7SystemDiagno::showImages(tk::Dialog &view, const SharedState &images)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    const Block4000Type &b40 = images.Block4000;
    auto number = [&ctl](int id, std::uint32_t value) { ctl(id).setText(QString::number(value)); };
    number(IDC_RECEIVER_CHANNELS, std::uint32_t(b40.dev(reg::ReceiverBeams)));
    number(IDC_EMITTER_CHANNELS, std::uint32_t(b40.dev(reg::EmitterBeams)));
    number(IDC_RECEIVER_BAD_CHANNEL, std::uint32_t(b40.dev(reg::ReceiverFirstBadBeam)));
    number(IDC_EMITTER_BAD_CHANNEL, std::uint32_t(b40.dev(reg::EmitterFirstBadBeam)));
    // The level is the low byte alone: 0x0203 shows level 3.
    ctl(IDC_POWER_LEVEL).setText(powerLevelText(images.Block3000.dev(reg::PowerLevelAndGain) & 0xFF));
    ctl(IDC_ERROR).setText(errorText(b40.dev(reg::WorkState)));
    number(IDC_HOURS, operatingHours(b40.dev(reg::OperatingHoursHigh), b40.dev(reg::OperatingHoursLow)));
    // Both discrete outputs come from one register: 0x0200 shows the first OFF and the second ON.
    ctl(IDC_DISCRETE1).setText(onOff(b40.dev(reg::OutputsAndCalibrationResult) & kDiscrete1Bit));
    ctl(IDC_DISCRETE2).setText(onOff(b40.dev(reg::OutputsAndCalibrationResult) & kDiscrete2Bit));
    number(IDC_ANALOG1_DA, std::uint32_t(b40.dev(reg::Analog1Da)));
    number(IDC_ANALOG2_DA, std::uint32_t(b40.dev(reg::Analog2Da)));
}

// The engine opens the port, reads Block3000 and Block4000 and refreshes
// the page.
void _7SystemDiagno::onClicked(int id)
{
    // The id is tested first, so refuseUnconnected() runs for the read button only.
    if (id != IDC_READ || refuseUnconnected())
        return;
    requestRead();
}

// The values stand on white in 10-point 宋体; their alignment comes with the
// template.
tk::ControlLook _7SystemDiagno::ctlColor(int id) const
{
    tk::ControlLook look;
    if (contains(kGroupTitles, id)) {
        look.textColor = tk::Rgb{0, 0, 0};
        look.font = {QStringLiteral("黑体"), 15};
    } else if (contains(kValueBoxes, id)) {
        look.textBackground = tk::Rgb{255, 255, 255};
        look.font = {QStringLiteral("宋体"), 10};
    }
    return look;
}

} // namespace pages

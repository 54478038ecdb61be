#include "pages/measurement/MeasurementFields.h"

#include "model/RegisterBytes.h"
#include "model/Registers.h"
#include "pages/measurement/BeamGrid.h"
#include "pages/measurement/BeamSet.h"
#include "pages/measurement/MeasurementFormat.h"
#include "pages/measurement/MeasurementIds.h"
#include "toolkit/Dialog.h"

#include <algorithm>
#include <utility>

namespace {

QString beamSpacingText(int code)
{
    switch (code) {
    case 5: return QStringLiteral("5.0mm");
    case 10: return QStringLiteral("10.0mm");
    case 20: return QStringLiteral("20.0mm");
    default: return QStringLiteral("Error");
    }
}

} // namespace

void MeasurementFields::take(const SharedState &images, MeasExtremesType &extremes)
{
    const MeasurementFormat fmt(lowByte(images.Block3000.dev(reg::ScanMethodAndRemoteLine)));
    showStatus(images);
    showCounts(images);
    ao1Peak = images.Block4100.dev(reg::Ao1Peak);
    ao2Peak = images.Block4100.dev(reg::Ao2Peak);
    showValues(images, fmt);
    showExtremes(images, extremes, fmt);
    showNames(images);
}

void MeasurementFields::showStatus(const SharedState &s)
{
    workState =
        highByte(s.Block4000.dev(reg::WorkState)) ? QStringLiteral("系统工作异常") : QStringLiteral("系统工作正常");
    beamSpacing = beamSpacingText(lowByte(s.Block4000.dev(reg::BeamSpacing)));
    // A mode the page does not know keeps the last name shown.
    if (const auto name = ScanModeNames::name(lowByte(s.Block3000.dev(reg::ScanMethodAndRemoteLine))))
        scanMode = *name;
}

// The beams the curtain reports it has; a beam both blocked and masked
// counts in both, so the clear count is then lower than the number of green
// cells.
void MeasurementFields::showCounts(const SharedState &s)
{
    const int beams = std::clamp(int(s.Block4000.dev(reg::ReceiverBeams)), 0, BeamGrid::kCells);
    totalCount = beams;
    blockedCount = BeamSet(&s.Block4000.DeviceImage[reg::BlockedFirst - Block4000Type::start]).count(beams);
    maskedCount = BeamSet(&s.Block3000.DeviceImage[reg::MaskFirst - Block3000Type::start]).count(beams);
    clearCount = beams - maskedCount - blockedCount;
}

void MeasurementFields::showValues(const SharedState &s, const MeasurementFormat &fmt)
{
    value1 = fmt.quarterUnits(s.Block4000.dev(reg::Displayed1Value));
    value2 = fmt.quarterUnits(s.Block4000.dev(reg::Displayed2Value));
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        values[k] = fmt.quarterUnits(s.Block4100.dev(reg::MeasurementFirst + k));
}

// The extremes run while something is in the light: a scan with no blocked
// beam starts them afresh (its boxes keep showing the last run), and the
// first scan with a blocked beam takes its values as both extremes.
void MeasurementFields::showExtremes(const SharedState &s, MeasExtremesType &x, const MeasurementFormat &fmt)
{
    if (blockedCount == 0) {
        x.reset();
        return;
    }
    const float v1 = float(s.Block4000.dev(reg::Displayed1Value)) * 0.25f;
    const float v2 = float(s.Block4000.dev(reg::Displayed2Value)) * 0.25f;
    if (x.restart) {
        x.restart = false;
        x.max1 = x.min1 = v1;
        x.max2 = x.min2 = v2;
    }
    x.max1 = std::max(x.max1, v1);
    x.min1 = std::min(x.min1, v1);
    x.max2 = std::max(x.max2, v2);
    x.min2 = std::min(x.min2, v2);
    max1 = fmt.units(x.max1);
    min1 = fmt.units(x.min1);
    max2 = fmt.units(x.max2);
    min2 = fmt.units(x.min2);
}

// Register 0x3003 selects the two displayed measurements: low byte the
// first, high byte the second. A code the page does not know keeps the
// label as it was.
void MeasurementFields::showNames(const SharedState &s)
{
    const std::int32_t selection = s.Block3000.dev(reg::DisplayedMeasurements);
    if (const auto name = MeasurementNames::name(lowByte(selection)))
        name1 = *name;
    if (const auto name = MeasurementNames::name(highByte(selection)))
        name2 = *name;
}

void MeasurementFields::pushInto(tk::Dialog &page) const
{
    using namespace meas;
    auto text = [&page](int id, const QString &value) { page.ctl(id).setText(value); };
    // A count of 0 is written as "0", while a text never filled in blanks its control.
    auto number = [&page](int id, int value) { page.ctl(id).setText(QString::number(value)); };

    text(IDC_WORK_STATE, workState);
    text(IDC_SCAN_MODE, scanMode);
    text(IDC_BEAM_SPACING, beamSpacing);
    number(IDC_BLOCKED_COUNT, blockedCount);
    number(IDC_CLEAR_COUNT, clearCount);
    number(IDC_MASKED_COUNT, maskedCount);
    number(IDC_TOTAL_COUNT, totalCount);
    number(IDC_CURSOR_POSITION, cursorPosition);

    text(IDC_NAME1, name1);
    text(IDC_NAME2, name2);
    text(IDC_VALUE1, value1);
    text(IDC_VALUE2, value2);
    text(IDC_MAX1, max1);
    text(IDC_MIN1, min1);
    text(IDC_MAX2, max2);
    text(IDC_MIN2, min2);
    // Box k belongs to code k + 1: values[0] is FBB and goes to control 1034.
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        text(kValueBoxIds[k], values[k]);
    number(IDC_AO1_PEAK, ao1Peak);
    number(IDC_AO2_PEAK, ao2Peak);
}

namespace {

// The numbers shown beside the twenty measurement values, by their field
// names.
constexpr std::pair<const char *, int MeasurementFields::*> kCounts[] = {
    {"AO1Peak", &MeasurementFields::ao1Peak},      {"AO2Peak", &MeasurementFields::ao2Peak},
    {"blocked", &MeasurementFields::blockedCount}, {"clear", &MeasurementFields::clearCount},
    {"masked", &MeasurementFields::maskedCount},   {"total", &MeasurementFields::totalCount},
};

} // namespace

std::optional<QString> MeasurementFields::shown(const QString &field) const
{
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        if (MeasurementNames::name(code) == field)
            return values[code - 1];
    for (const auto &[name, count] : kCounts)
        if (field == QLatin1String(name))
            return QString::number(this->*count);
    return std::nullopt;
}

QStringList MeasurementFields::names()
{
    QStringList all;
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        all << MeasurementNames::name(code).value_or(QString());
    for (const auto &[name, count] : kCounts)
        all << QLatin1String(name);
    return all;
}

#include "pages/measurement/MeasurementFields.h"

#include "pages/measurement/MeasurementIds.h"
#include "toolkit/Dialog.h"

#include <utility>

void MeasurementFields::pushInto(tk::Dialog &page) const
{
    using namespace meas;
    auto text = [&page](int id, const QString &value) { page.ctl(id).setText(value); };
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

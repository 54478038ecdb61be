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

std::optional<QString> MeasurementFields::shown(const QString &field) const
{
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        if (MeasurementNames::name(code) == field)
            return values[code - 1];
    const std::pair<const char *, int> counts[] = {{"AO1Peak", ao1Peak},      {"AO2Peak", ao2Peak},
                                                   {"blocked", blockedCount}, {"clear", clearCount},
                                                   {"masked", maskedCount},   {"total", totalCount}};
    for (const auto &[name, value] : counts)
        if (field == QLatin1String(name))
            return QString::number(value);
    return std::nullopt;
}

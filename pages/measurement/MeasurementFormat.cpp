/*
 * Turns lengths into text, the scan mode given at construction choosing between whole units and
 * two decimals.
 */
#include "pages/measurement/MeasurementFormat.h"

#include "pages/measurement/MeasurementNames.h"

MeasurementFormat::MeasurementFormat(int scanMode)
    : m_wholeUnits(scanMode == ScanModeNames::kDirect)
{
}

QString MeasurementFormat::quarterUnits(int reg) const
{
    if (m_wholeUnits)
        return QString::number(reg / 4);
    return units(float(reg) * 0.25f);
}

QString MeasurementFormat::units(float value) const
{
    // The cast truncates, as the division above does: 100.75 gives "100".
    if (m_wholeUnits)
        return QString::number(int(value));
    return QString::asprintf("%.2f", double(value));
}

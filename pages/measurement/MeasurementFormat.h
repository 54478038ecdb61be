#pragma once

#include <QString>

// How the measurement page writes a measured length. The curtain counts in
// quarter units; in the direct scan mode ("直扫") only whole units mean
// anything, so the page drops the fraction there and shows two decimals in
// every other mode.
class MeasurementFormat {
public:
    // The scan mode code, the low byte of register 0x3000.
    explicit MeasurementFormat(int scanMode);

    // A register in quarter units: 401 is "100" in the direct mode and
    // "100.25" otherwise.
    QString quarterUnits(int reg) const;
    // A value already in units (the running extremes).
    QString units(float value) const;

private:
    bool m_wholeUnits;
};

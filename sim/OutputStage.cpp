#include "sim/OutputStage.h"

#include "sim/RegisterFile.h"

#include <algorithm>

namespace sim {

void OutputStage::reset()
{
    m_analog = {};
    m_discrete = {};
}

void OutputStage::update(const RegisterFile &registers, quint16 measurement1, quint16 measurement2, int beamCount,
                         int errorCode)
{
    for (int k = 0; k < 2; ++k) {
        const bool followsFirst = registers.bit(0x3006 + 4 * k, 1);
        updateAnalog(k, registers, followsFirst ? measurement1 : measurement2, beamCount);
    }
    for (int k = 0; k < 2; ++k) {
        const bool followsFirst = registers.bit(0x300E + 6 * k, 4);
        updateDiscrete(k, registers, followsFirst ? measurement1 : measurement2, errorCode);
    }
}

// Control word: bit 0 slope, bit 1 binding, bits 2-3 value at zero, bit 4
// peak capture, bit 5 capture the minimum, bit 6 enabled, bit 7 peak reset by
// communication. The next registers hold the filter speed and the span.
void OutputStage::updateAnalog(int output, const RegisterFile &registers, quint16 measurement, int beamCount)
{
    const int base = 0x3006 + 4 * output;
    const quint16 control = registers.value(base);
    Analog &a = m_analog[output];
    if (!(control & 0x40)) {
        a = {};
        return;
    }
    const double low = registers.value(base + 2);
    const double high = registers.value(base + 3);
    const bool positive = control & 0x01;

    double target = a.value; // value at zero "hold" keeps what is put out
    if (measurement == 0) {
        const int atZero = (control >> 2) & 0x3;
        if (atZero == 1)
            target = low;
        else if (atZero == 2)
            target = high;
    } else {
        const double fullScale = std::max(4 * beamCount, 1);
        const double fraction = std::min(measurement / fullScale, 1.0);
        target = positive ? low + fraction * (high - low) : high - fraction * (high - low);
    }

    // Filter speed 0 follows at once, 1 and 2 settle over a few scans.
    const int speed = registers.value(base + 1);
    const double step = speed == 0 ? 1.0 : speed == 1 ? 0.5 : 0.25;
    a.value += (target - a.value) * step;

    if (!(control & 0x10)) {
        a.peak = 0;
        a.peakValid = false;
        return;
    }
    const bool automaticReset = !(control & 0x80);
    if (automaticReset && measurement == 0)
        a.peakValid = false; // the object has left: the next one starts afresh
    const quint16 now = analogValue(output);
    const bool captureMinimum = control & 0x20;
    if (!a.peakValid)
        a.peak = now;
    else
        a.peak = captureMinimum ? std::min(a.peak, now) : std::max(a.peak, now);
    a.peakValid = true;
}

// Control word: bit 0 enabled, bit 1 (output 2) reports the health state,
// bit 2 polarity, bit 3 normally open (alarm for the health state), bit 4
// binding. Then the demodulation count and the window: low hysteresis, high
// hysteresis, low threshold, high threshold, in beams.
void OutputStage::updateDiscrete(int output, const RegisterFile &registers, quint16 measurement, int errorCode)
{
    const int base = 0x300E + 6 * output;
    const quint16 control = registers.value(base);
    Discrete &d = m_discrete[output];
    if (!(control & 0x01)) {
        d = {};
        return;
    }
    const bool normallyOpen = control & 0x08;
    if (output == 1 && (control & 0x02)) {
        const bool fault = errorCode != 0;
        d.on = normallyOpen ? fault : !fault;
        return;
    }

    const int beams = measurement / 4;
    const int lowHysteresis = registers.value(base + 2);
    const int highHysteresis = registers.value(base + 3);
    const int lowThreshold = registers.value(base + 4);
    const int highThreshold = registers.value(base + 5);
    // Switch on inside the thresholds, off only beyond the hysteresis levels.
    const bool wanted = d.active ? (beams >= lowHysteresis && beams <= highHysteresis)
                                 : (beams >= lowThreshold && beams <= highThreshold);
    if (wanted == d.active) {
        d.pendingScans = 0;
    } else if (++d.pendingScans >= std::max<int>(1, registers.value(base + 1))) {
        d.active = wanted;
        d.pendingScans = 0;
    }
    d.on = normallyOpen ? d.active : !d.active;
}

} // namespace sim

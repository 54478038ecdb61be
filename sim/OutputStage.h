#pragma once

#include <QtGlobal>

#include <array>

namespace sim {

class RegisterFile;

// The two analog and the two discrete outputs of the curtain, driven after
// every scan by the displayed measurements and the output configuration in
// Block3000 (analog: 0x3006..0x300D, discrete: 0x300E..0x3019).
class OutputStage {
public:
    // Full scale of a measurement is 4·beamCount quarter units.
    void update(const RegisterFile &registers, quint16 measurement1, quint16 measurement2, int beamCount,
                int errorCode);
    void reset();

    quint16 analogValue(int output) const { return static_cast<quint16>(m_analog[output].value + 0.5); }
    quint16 analogPeak(int output) const { return m_analog[output].peak; }
    bool discreteOn(int output) const { return m_discrete[output].on; }

private:
    struct Analog {
        double value = 0.0;
        quint16 peak = 0;
        bool peakValid = false;
    };
    struct Discrete {
        bool active = false;  // the measurement is inside the switching window
        int pendingScans = 0; // scans the opposite condition has held
        bool on = false;      // the output as driven
    };

    void updateAnalog(int output, const RegisterFile &registers, quint16 measurement, int beamCount);
    void updateDiscrete(int output, const RegisterFile &registers, quint16 measurement, int errorCode);

    std::array<Analog, 2> m_analog{};
    std::array<Discrete, 2> m_discrete{};
};

} // namespace sim

#pragma once

#include "pages/measurement/BeamSet.h"
#include "pages/measurement/MeasurementNames.h"

#include <QString>

#include <array>
#include <cstdint>

struct SharedState;

namespace monitor {

// One sample of the curtain as the beam history keeps it: when it was
// read, how many beams the curtain has, which of them were blocked and
// which masked, and the twenty measurement values as their registers held
// them. About 170 bytes: an hour of samples fits in a few tens of
// megabytes.
struct BeamSample {
    enum class Beam { Clear, Blocked, Masked, Absent };

    std::int64_t timeMs = 0; // wall clock, ms since the epoch
    int beamCount = 0;       // at most BeamSet::kBeams
    int scanMode = 0;        // how the values are written (MeasurementFormat)
    std::array<std::int32_t, BeamSet::kRegisters> blocked{};
    std::array<std::int32_t, BeamSet::kRegisters> masked{};
    std::array<std::int32_t, MeasurementNames::kValueCount> values{};

    // As the beam grid draws it: masked before blocked, beams past the
    // curtain's count absent.
    Beam beam(int index) const;
    // A beam counts as blocked when it is not masked.
    bool blocks(int index) const { return beam(index) == Beam::Blocked; }
    // The value of measurement code n (1..20) as the measurement page writes it.
    QString valueText(int code) const;

    // The sample the register images hold now.
    static BeamSample of(const SharedState &images, std::int64_t timeMs);
};

} // namespace monitor

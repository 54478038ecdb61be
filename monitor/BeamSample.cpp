/*
 * Takes a snapshot of the register images and answers questions about it later, without the
 * images: of copies the bits and values, beam reads the bits back through BeamSet, and valueText
 * formats a value by the scan mode stored with it.
 */
#include "monitor/BeamSample.h"

#include "model/RegisterBytes.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/measurement/MeasurementFormat.h"

#include <algorithm>

namespace monitor {

BeamSample::Beam BeamSample::beam(int index) const
{
    if (index < 0 || index >= beamCount)
        return Beam::Absent;
    // Tested first, so a masked beam never reports Blocked, even with its blocked bit set.
    if (BeamSet(masked.data()).has(index))
        return Beam::Masked;
    return BeamSet(blocked.data()).has(index) ? Beam::Blocked : Beam::Clear;
}

QString BeamSample::valueText(int code) const
{
    // Codes count from 1 and the array from 0: code 1 reads values[0], and code 0 gives an empty
    // text.
    if (code < 1 || code > MeasurementNames::kValueCount)
        return {};
    return MeasurementFormat(scanMode).quarterUnits(values[std::size_t(code - 1)]);
}

BeamSample BeamSample::of(const SharedState &images, std::int64_t timeMs)
{
    BeamSample s;
    s.timeMs = timeMs;
    s.beamCount = std::clamp(int(images.Block4000.dev(reg::ReceiverBeams)), 0, BeamSet::kBeams);
    s.scanMode = lowByte(images.Block3000.dev(reg::ScanMethodAndRemoteLine));
    for (int r = 0; r < BeamSet::kRegisters; ++r) {
        // Only the low 16 bits of each register are kept.
        s.blocked[std::size_t(r)] = images.Block4000.dev(reg::BlockedFirst + r) & 0xFFFF;
        s.masked[std::size_t(r)] = images.Block3000.dev(reg::MaskFirst + r) & 0xFFFF;
    }
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        s.values[std::size_t(k)] = images.Block4100.dev(reg::MeasurementFirst + k);
    return s;
}

} // namespace monitor

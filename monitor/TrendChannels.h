#pragma once

#include "pages/measurement/MeasurementNames.h"

#include <QString>

#include <array>

struct MeasurementFields;

namespace monitor {

// The values a trend follows: the two displayed measurements, the
// blocked-beam count, and the twenty measurement values (FBB ... O3LBB).
namespace TrendChannels {
constexpr int kDisplay1 = 0;
constexpr int kDisplay2 = 1;
constexpr int kBlocked = 2;
constexpr int kFirstValue = 3; // FBB; code n is kFirstValue + n - 1
constexpr int kCount = kFirstValue + MeasurementNames::kValueCount;

// Each value's text as the measurement page shows it.
using Texts = std::array<QString, kCount>;
Texts textsOf(const MeasurementFields &fields);

// "公示测量1 (FBB)", "遮光光束数", "FBB", ...; the displayed values carry
// the names the page shows for them.
QString name(int channel, const MeasurementFields &fields);
QString unit(int channel);
} // namespace TrendChannels

} // namespace monitor

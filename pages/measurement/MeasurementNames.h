#pragma once

#include <QString>

#include <optional>

// The names of the curtain's codes, shared by every page that shows them.
//
// MeasurementNames: the measurement selection codes of register 0x3003 and
// the order of the twenty values of Block4100 (code n is register
// 0x4100 + n - 1). Code 0 means no measurement.
//
// ScanModeNames: the scan mode codes of the low byte of register 0x3000.
// Code 9 is the curtain's calibration state, never a configured mode.
namespace MeasurementNames {
constexpr int kCount = 21; // codes 0 .. 20
constexpr int kValueCount = 20;

// "禁止", "FBB", "LBB", ... "O3LBB"; nothing for a code above 20.
std::optional<QString> name(int code);
} // namespace MeasurementNames

namespace ScanModeNames {
constexpr int kCount = 10; // codes 0 .. 9
constexpr int kCalibration = 9;
constexpr int kDirect = 1; // "直扫", the mode that shows whole units

// "禁止", "直扫", ... "校准"; nothing for a code above 9.
std::optional<QString> name(int code);
} // namespace ScanModeNames

#pragma once

#include "monitor/BeamSample.h"

#include <QImage>

#include <cstdint>
#include <span>

// The beam history as a picture: the beams from left to right, one pixel
// each, and time from top to bottom, each beam in the beam grid's colours
// (blocked, clear, masked; white where the curtain has no such beam or
// before the first sample). The window shows it scaled and kestra-cli writes it as it
// is: both draw it here, pixel by pixel into Qt Gui's QImage, which needs no
// fonts, no display and no QGuiApplication.
namespace BeamHistoryPicture {

inline constexpr QRgb kBlocked = qRgb(250, 27, 6);
inline constexpr QRgb kClear = qRgb(71, 215, 5);
inline constexpr QRgb kMasked = qRgb(168, 167, 167);
inline constexpr QRgb kNone = qRgb(255, 255, 255);

// The stretch of time drawn and into how many rows.
struct Frame {
    std::int64_t fromMs = 0;
    std::int64_t untilMs = 0; // not included
    int rows = 0;
};

// Rows for a whole recording: a row a sample, up to `maxRows`.
inline constexpr int kMaxRows = 4000;
Frame wholeOf(std::span<const monitor::BeamSample> samples, int maxRows = kMaxRows);

// Each row the samples of its share of the frame: a beam blocked in any of
// them is blocked (an object stays in sight however much time a row holds),
// else masked in any, else clear; a row no sample fell in repeats the row
// above. As wide as the widest curtain among them.
QImage draw(std::span<const monitor::BeamSample> samples, const Frame &frame);

// Each sample one row, in order (the live history).
QImage drawRows(std::span<const monitor::BeamSample> samples);

// The row of `timeMs` in the frame, -1 outside it; and the time a row begins at.
int rowOf(const Frame &frame, std::int64_t timeMs);
std::int64_t timeOfRow(const Frame &frame, int row);

} // namespace BeamHistoryPicture

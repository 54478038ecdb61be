/*
 * Paints curtain samples into a 32-bit image, a column for each beam and time running down the
 * rows. draw finds a sample's row with rowOf and hands it to paintRow, which replaces a pixel only
 * with a weightier colour, so samples sharing a row merge the same way in whatever order they
 * come. Its binary search needs the samples sorted by time. drawRows leaves the clock out and
 * gives sample r row r.
 */
#include "monitor/BeamHistoryPicture.h"

#include <algorithm>
#include <vector>

namespace BeamHistoryPicture {

namespace {

using monitor::BeamSample;

int widthOf(std::span<const BeamSample> samples)
{
    // Starting at 1 keeps the image from having zero width when there are no samples or none has
    // beams.
    int beams = 1;
    for (const BeamSample &s : samples)
        beams = std::max(beams, s.beamCount);
    return beams;
}

// How strongly a colour speaks: a blocked beam outweighs a masked one,
// which outweighs a clear one, which outweighs nothing.
int weightOf(QRgb colour) { return colour == kBlocked ? 3 : colour == kMasked ? 2 : colour == kClear ? 1 : 0; }

QRgb colourOf(BeamSample::Beam beam)
{
    switch (beam) {
    case BeamSample::Beam::Blocked: return kBlocked;
    case BeamSample::Beam::Masked: return kMasked;
    case BeamSample::Beam::Clear: return kClear;
    case BeamSample::Beam::Absent: break;
    }
    return kNone;
}

void paintRow(QImage &image, int row, const BeamSample &sample)
{
    // Format_RGB32 stores four bytes a pixel, which is what lets a scan line be read as QRgb.
    auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
    const int beams = std::min(sample.beamCount, image.width());
    for (int i = 0; i < beams; ++i) {
        const QRgb colour = colourOf(sample.beam(i));
        if (weightOf(colour) > weightOf(line[i]))
            line[i] = colour;
    }
}

} // namespace

Frame wholeOf(std::span<const BeamSample> samples, int maxRows)
{
    if (samples.empty())
        return {0, 1, 1};
    Frame f;
    f.fromMs = samples.front().timeMs;
    // The end is exclusive, so the last sample needs one millisecond more: a last sample at 5000
    // gives 5001. The second operand keeps the span positive.
    f.untilMs = std::max(samples.back().timeMs + 1, f.fromMs + 1);
    f.rows = int(std::clamp<std::size_t>(samples.size(), 1, std::size_t(std::max(1, maxRows))));
    return f;
}

int rowOf(const Frame &frame, std::int64_t timeMs)
{
    const std::int64_t span = frame.untilMs - frame.fromMs;
    if (span <= 0 || frame.rows <= 0 || timeMs < frame.fromMs || timeMs >= frame.untilMs)
        return -1;
    // Multiplying first keeps the fraction: over 10 ms in 4 rows, time 3 gives 12 / 10 = row 1 and
    // time 9 gives 36 / 10 = row 3. As timeMs lies before untilMs, the result stays below rows.
    return int((timeMs - frame.fromMs) * frame.rows / span);
}

std::int64_t timeOfRow(const Frame &frame, int row)
{
    const std::int64_t span = frame.untilMs - frame.fromMs;
    return frame.fromMs + (frame.rows > 0 ? span * row / frame.rows : 0);
}

QImage draw(std::span<const BeamSample> samples, const Frame &frame)
{
    QImage image(widthOf(samples), std::max(1, frame.rows), QImage::Format_RGB32);
    image.fill(kNone);
    const auto first = std::lower_bound(samples.begin(), samples.end(), frame.fromMs,
                                        [](const BeamSample &s, std::int64_t ms) { return s.timeMs < ms; });
    std::vector<bool> painted(std::size_t(image.height()), false);
    for (auto it = first; it != samples.end() && it->timeMs < frame.untilMs; ++it) {
        const int row = rowOf(frame, it->timeMs);
        paintRow(image, row, *it);
        painted[std::size_t(row)] = true;
    }
    // A row no sample fell in shows the curtain as the row above saw it.
    const qsizetype rowBytes = image.bytesPerLine();
    // Must run downwards, since a filled row counts as painted and feeds the next. With samples in
    // rows 1 and 4 of 6, rows 2 and 3 copy row 1, row 5 copies row 4, and row 0 keeps kNone.
    for (int row = 1; row < image.height(); ++row)
        if (!painted[std::size_t(row)] && painted[std::size_t(row - 1)]) {
            std::copy_n(image.constScanLine(row - 1), rowBytes, image.scanLine(row));
            painted[std::size_t(row)] = true;
        }
    return image;
}

QImage drawRows(std::span<const BeamSample> samples)
{
    QImage image(widthOf(samples), std::max<int>(1, int(samples.size())), QImage::Format_RGB32);
    image.fill(kNone);
    for (std::size_t r = 0; r < samples.size(); ++r)
        paintRow(image, int(r), samples[r]);
    return image;
}

} // namespace BeamHistoryPicture

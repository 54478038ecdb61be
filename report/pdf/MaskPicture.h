#pragma once

#include <QImage>

struct ConfigurationReport;

// The mask as a picture: the 480 beams in ten rows of 48, as the
// measurement page lays them out, each row named by its beams; masked beams
// filled and crossed, the curtain's other beams open, cells beyond its
// beam count grey. A legend below names the three.
QImage maskPicture(const ConfigurationReport &report);

// The height of the picture's letters in its own pixels: about 8 points
// once the picture is as wide as an A4 page's text.
inline constexpr int kMaskLabelPixels = 36;

#pragma once

// Ids of the picture resources and of the beam grid's controls, shared by the
// pages that show them and the Qt layer that draws them.
namespace res {

constexpr int kAppIcon = 128;

// Beam cells: an empty slot, a clear, a masked and a blocked beam.
constexpr int BeamBitmapEmpty = 147;
constexpr int BeamBitmapClear = 148;
constexpr int BeamBitmapMasked = 149;
constexpr int BeamBitmapBlocked = 150;

// The link picture of the connection panel; an open port shows the green cell.
constexpr int LinkBitmapClosed = 157;
constexpr int LinkBitmapOpen = BeamBitmapClear;

// The grid of the measurement page: ten rows of 48 cells. Ids 1168 and 1169
// belong to the first two row labels, so the cell ids skip them.
constexpr int kBeamCells = 480;
constexpr int kBeamsPerRow = 48;
constexpr int kBeamRows = kBeamCells / kBeamsPerRow;

constexpr int beamCellId(int beam) { return beam < 96 ? 1072 + beam : 1074 + beam; }

constexpr int kBeamRowLabelIds[kBeamRows] = {1168, 1169, 1554, 1563, 1564, 1565, 1566, 1567, 1568, 1569};

} // namespace res

#pragma once

#include "pages/measurement/BeamSet.h"
#include "resources/ResourceIds.h"

#include <array>
#include <optional>

struct SharedState;
namespace tk {
class Control;
class Dialog;
} // namespace tk

// The beam grid of the measurement page: 480 cells in ten rows of 48, one
// per beam, each showing its beam absent, clear, blocked or masked, and the
// ten row labels naming the beams of each row. It is also the mask editor:
// every edit changes only the EditImage of the mask registers 0x301A..0x3037
// and draws what it changed; the apply button downloads the edits.
//
// The device may report more beams than the grid holds; every loop over
// beams stops at the 480th, so neither the cells nor the 30 mask registers
// are ever passed.
class BeamGrid {
public:
    static constexpr int kCells = res::kBeamCells;

    BeamGrid(tk::Dialog &page, SharedState &st);

    // Builds the table of the cells in beam order (dialog initialisation).
    void buildCellTable();

    // The beams that have a cell: ChannelCount, at most 480.
    static int beamsShown(const SharedState &st);

    // Empties every cell, then draws the present beams clear or masked as
    // the device has them, and names the rows after ChannelCount.
    void ResetBeamGrid();
    // Draws each present beam masked (as on the device), else blocked, else
    // clear. Cells beyond ChannelCount are left as they are.
    void DrawBeamStates();

    // Greys every cell (its values are old) or shows them plainly again.
    void setGreyed(bool greyed);

    // The present beam whose cell holds the point (dialog units).
    std::optional<int> beamAt(double x, double y) const;

    // --- mask edits (EditImage only) -----------------------------------
    void toggleMask(int beam);
    // Masks every blocked beam: the blocked registers are copied over the
    // mask registers that hold present beams.
    void autoMask();
    // Unmasks every present beam.
    void clearMask();
    // Takes back every pending edit: the mask as on the device.
    void takeBack();

private:
    // The mask registers that hold present beams, as the edits count them.
    int maskRegistersInUse() const;
    void nameRows(int beams);
    int bitmapAsOnDevice(int beam) const;
    void show(int beam, int bitmap);

    BeamSet blocked() const;
    BeamSet deviceMask() const;
    EditableBeamSet editMask() const;

    tk::Dialog &m_page;
    SharedState &m_st;
    std::array<tk::Control *, kCells> m_cells{};
};

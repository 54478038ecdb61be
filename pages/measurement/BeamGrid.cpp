#include "pages/measurement/BeamGrid.h"

#include "model/Registers.h"
#include "model/SharedState.h"
#include "toolkit/Dialog.h"

#include <algorithm>

namespace {

constexpr int kBlockedFirst = reg::BlockedFirst - Block4000Type::start;

// Row k of a grid with c beams reads "<first beam of row k>-c".
constexpr int kFirstBeamOfRow[res::kBeamRows] = {1, 49, 97, 145, 193, 241, 289, 337, 385, 433};

} // namespace

BeamGrid::BeamGrid(tk::Dialog &page, SharedState &st)
    : m_page(page)
    , m_st(st)
{
}

void BeamGrid::buildCellTable()
{
    for (int i = 0; i < kCells; ++i)
        m_cells[i] = &m_page.ctl(res::beamCellId(i));
}

// The cells are looked up by id: the page may go stale before its first
// initialisation has built the table.
void BeamGrid::setGreyed(bool greyed)
{
    for (int i = 0; i < kCells; ++i)
        m_page.ctl(res::beamCellId(i)).setGreyed(greyed);
}

int BeamGrid::beamsShown(const SharedState &st) { return std::clamp(st.ChannelCount, 0, kCells); }

BeamSet BeamGrid::blocked() const { return BeamSet(m_st.Block4000.DeviceImage.data() + kBlockedFirst); }

BeamSet BeamGrid::deviceMask() const { return BeamSet(m_st.Block3000.DeviceImage.data() + Block3000Range::MaskFirst); }

EditableBeamSet BeamGrid::editMask() const
{
    return EditableBeamSet(m_st.Block3000.EditImage.data() + Block3000Range::MaskFirst);
}

void BeamGrid::show(int beam, int bitmap) { m_cells[beam]->setBitmap(bitmap); }

int BeamGrid::bitmapAsOnDevice(int beam) const
{
    if (deviceMask().has(beam))
        return res::BeamBitmapMasked;
    return blocked().has(beam) ? res::BeamBitmapBlocked : res::BeamBitmapClear;
}

void BeamGrid::ResetBeamGrid()
{
    const int beams = beamsShown(m_st);
    const BeamSet mask = deviceMask();
    for (int i = 0; i < kCells; ++i) {
        if (i >= beams)
            show(i, res::BeamBitmapEmpty);
        else
            show(i, mask.has(i) ? res::BeamBitmapMasked : res::BeamBitmapClear);
    }
    nameRows(beams);
}

void BeamGrid::DrawBeamStates()
{
    const int beams = beamsShown(m_st);
    for (int i = 0; i < beams; ++i)
        show(i, bitmapAsOnDevice(i));
}

// Rows before the last present beam's row keep their full names, that row
// ends at the beam count, and the rows after it are blank. No beams at all
// still names row 0 ("1-0").
void BeamGrid::nameRows(int beams)
{
    const int lastRow = beams >= 1 ? std::min((beams - 1) / res::kBeamsPerRow, res::kBeamRows - 1) : 0;
    for (int r = 0; r < res::kBeamRows; ++r) {
        QString text = QStringLiteral(" ");
        if (r < lastRow)
            text = QStringLiteral("%1-%2").arg(kFirstBeamOfRow[r]).arg(res::kBeamsPerRow * (r + 1));
        else if (r == lastRow)
            text = QStringLiteral("%1-%2").arg(kFirstBeamOfRow[r]).arg(beams);
        m_page.ctl(res::kBeamRowLabelIds[r]).setText(text);
    }
}

// A point on a cell's right or bottom edge belongs to the next pixel, not
// to the cell; the gaps between cells and groups hit nothing.
std::optional<int> BeamGrid::beamAt(double x, double y) const
{
    const int beams = beamsShown(m_st);
    for (int i = 0; i < beams; ++i) {
        const tk::ControlTemplate &t = m_cells[i]->tmpl();
        if (x >= t.x && x < t.x + t.cx && y >= t.y && y < t.y + t.cy)
            return i;
    }
    return std::nullopt;
}

void BeamGrid::toggleMask(int beam)
{
    EditableBeamSet mask = editMask();
    mask.flip(beam);
    if (mask.has(beam))
        show(beam, res::BeamBitmapMasked);
    else
        show(beam, blocked().has(beam) ? res::BeamBitmapBlocked : res::BeamBitmapClear);
}

// The registers up to the one holding the last present beam, and one more
// when the count is a multiple of 16; never more than the 30 there are.
int BeamGrid::maskRegistersInUse() const { return std::min(beamsShown(m_st) / 16 + 1, BeamSet::kRegisters); }

void BeamGrid::autoMask()
{
    const int n = maskRegistersInUse();
    std::copy_n(m_st.Block4000.DeviceImage.begin() + kBlockedFirst, n,
                m_st.Block3000.EditImage.begin() + Block3000Range::MaskFirst);
    const BeamSet mask = editMask();
    for (int i = 0; i < beamsShown(m_st); ++i)
        show(i, mask.has(i) ? res::BeamBitmapMasked : res::BeamBitmapClear);
}

void BeamGrid::clearMask()
{
    const int n = maskRegistersInUse();
    std::fill_n(m_st.Block3000.EditImage.begin() + Block3000Range::MaskFirst, n, 0);
    const BeamSet mask = editMask();
    const BeamSet blockedBeams = blocked();
    for (int i = 0; i < beamsShown(m_st); ++i) {
        if (mask.has(i))
            show(i, res::BeamBitmapMasked);
        else
            show(i, blockedBeams.has(i) ? res::BeamBitmapBlocked : res::BeamBitmapClear);
    }
}

void BeamGrid::takeBack()
{
    m_st.Block3000.discardEdits(Block3000Range::MaskFirst, Block3000Range::MaskLast);
    DrawBeamStates();
}

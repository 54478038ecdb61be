#pragma once

// The measurement page in a main window with the simulated curtain on the
// line, plus what its tests look at: cells, row labels, buttons, frames.

#include "pages/measurement/MeasurementIds.h"
#include "resources/ResourceIds.h"
#include "support/KestraFixture.h"

#include <QBitArray>
#include <QPointF>

#include <initializer_list>

class MeasurementFixture : public KestraFixture {
protected:
    pages::_1MeasurementData &page() { return dlg->page1(); }
    QString text(int id) { return page().ctl(id).text(); }
    bool enabled(int id) { return page().ctl(id).enabled(); }

    int bitmap(int beam) { return page().ctl(res::beamCellId(beam)).bitmap(); }
    QString rowLabel(int row) { return page().ctl(res::kBeamRowLabelIds[row]).text(); }
    int countCells(int bitmapId)
    {
        int n = 0;
        for (int i = 0; i < res::kBeamCells; ++i)
            n += bitmap(i) == bitmapId;
        return n;
    }

    // The middle of a beam's cell, in dialog units.
    static QPointF cellCentre(int beam)
    {
        const int row = beam / 48, col = beam % 48;
        return {41 + 10 * col + 10 * (col / 10) + 4.5, 95 + 16 * row + 4.5};
    }
    void doubleClickBeam(int beam) { page().userDoubleClick(cellCentre(beam).x(), cellCentre(beam).y()); }
    void pointAtBeam(int beam) { page().userMouseMove(cellCentre(beam).x(), cellCentre(beam).y()); }

    // Beam sets in the images (bit i mod 16 of register base + i div 16).
    static void setBeam(std::int32_t &firstRegister, int beam) { (&firstRegister)[beam / 16] |= 1 << (beam % 16); }
    void blockInImage(int beam) { setBeam(st().Block4000.dev(0x400E), beam); }
    void maskOnDevice(int beam) { setBeam(st().Block3000.dev(0x301A), beam); }
    int editMask(int reg) { return st().Block3000.edit(reg); }

    // Beams the simulated curtain sees blocked from now on.
    void blockOnCurtain(std::initializer_list<int> beams)
    {
        QBitArray blocked(curtain().beamCount());
        for (int beam : beams)
            blocked.setBit(beam);
        curtain().setBlockedBeams(blocked);
    }

    bool allEnabled(std::initializer_list<int> ids)
    {
        for (int id : ids)
            if (!enabled(id))
                return false;
        return true;
    }
    bool noneEnabled(std::initializer_list<int> ids)
    {
        for (int id : ids)
            if (enabled(id))
                return false;
        return true;
    }

    // The function and start register of every frame written since `from`.
    int framesSince(int from, int function, int start)
    {
        int n = 0;
        for (qsizetype k = from; k < frames().size(); ++k) {
            const QByteArray &f = frames()[k];
            n += f.size() >= 4 && quint8(f[1]) == function && ((quint8(f[2]) << 8) | quint8(f[3])) == start;
        }
        return n;
    }

    bool portOpen() { return dlg->port().isOpen(); }
};

#pragma once

#include "pages/Page.h"
#include "pages/measurement/BeamGrid.h"
#include "pages/measurement/CalibrationProcedure.h"
#include "pages/measurement/MaskApplyProcedure.h"
#include "pages/measurement/MeasurementFields.h"
#include "pages/measurement/MeasurementFormat.h"
#include "pages/measurement/SamplingProcedure.h"

#include <initializer_list>

namespace pages {

// The measurement page (tab 1): the curtain's state and beam counts, the
// two displayed measurements with their running extremes, the twenty
// measurement values, and the beam grid with its mask editor. Its buttons
// start sampling, apply the mask and run the alignment calibration; the
// engine advances sampling and calibration in its poll slots and carries
// out the mask's verified write.
//
// The page never talks to the curtain: it reads the register images, edits
// the mask in the EditImage and raises the procedures' flags.
class _1MeasurementData : public Page {
public:
    explicit _1MeasurementData(PageHost &host);

    void onInitDialog() override;
    // Derives every field from the images, redraws the grid and shows it all.
    void RefreshPage() override;

    void onClicked(int id) override;
    // The sampling button: starts live sampling, or stops it (during a
    // calibration it switches the calibration's live view).
    void onSamplingButton();
    void onMouseMove(double x, double y) override;
    void onDoubleClick(double x, double y) override;
    tk::ControlLook ctlColor(int id) const override;

    void onOperationEnded(const engine::OperationOutcome &outcome) override;

    // --- old values look old ---------------------------------------------
    // After a time-out, a lost port or a disconnect the values and the grid
    // show what the curtain said last, greyed, until a reply brings new
    // ones. Refreshing from the images alone (a page switch, an import)
    // leaves them greyed.
    bool stale() const { return m_stale; }
    void setStale(bool stale);
    // Any operation of the window has ended: a time-out makes the values
    // old; a completed connect or read-all has just read every block.
    void noteOperationEnded(const engine::OperationOutcome &outcome);
    // A reply stored while the beams are polled live.
    void refreshFromReply();

    // What the page shows for a set of register images (the extremes start
    // afresh), on any dialog of its template: a view of it without the page
    // (PageViews: kestra-cli's).
    static void showImages(tk::Dialog &view, const SharedState &images);

    // --- for the procedures ------------------------------------------------
    MeasurementFields &fields() { return m_fields; }
    void pushFields() { m_fields.pushInto(*this); }
    void enableButtons(std::initializer_list<int> ids, bool enabled);
    // The number format of the scan mode the device reported last.
    MeasurementFormat format() const;
    BeamGrid &grid() { return m_grid; }

private:
    // The grid's buttons and double click act only on a connected curtain
    // whose beams are not being polled live.
    bool maskEditAllowed() const;

    MeasurementFields m_fields;
    BeamGrid m_grid;
    SamplingProcedure m_sampling;
    MaskApplyProcedure m_maskApply;
    CalibrationProcedure m_calibration;
    bool m_stale = false;
};

} // namespace pages

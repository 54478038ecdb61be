/*
 * Builds a detached picture of one page from register images. The page index picks a row of
 * kViews, which gives the dialog template and the page class's own static functions for the lists
 * and the values. The images are passed as const, and a silent UI answers in place of real boxes.
 */
#include "pages/PageView.h"

#include "pages/config/_2SystemConfig.h"
#include "pages/config/_3AnalogConfig.h"
#include "pages/config/_4DiscreteConfig.h"
#include "pages/config/_5CommConfig.h"
#include "pages/config/_6PNVersionInfo.h"
#include "pages/config/_7SystemDiagno.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/_1MeasurementData.h"
#include "toolkit/UiServices.h"

#include <array>

namespace {

// A view is only looked at, never clicked: nothing asks a question.
class SilentUi : public tk::UiServices {
public:
    // Reports OK whatever buttons were offered, while a modal dialog counts as cancelled without
    // being run.
    int messageBox(const QString &, const QString &, tk::Icon, tk::Buttons) override { return tk::IDOK; }
    int runModal(tk::Dialog &) override { return tk::IDCANCEL; }
    bool shellOpen(const QString &) override { return false; }
    void closeMainWindow() override {}
};

tk::UiServices &silentUi()
{
    // Built on first use and shared by all views until the program exits.
    static SilentUi ui;
    return ui;
}

using ViewFunction = void (*)(tk::Dialog &view, const SharedState &images);

// Fills the slot for pages without lists, so the constructor needs no null check.
void noLists(tk::Dialog &, const SharedState &) {}

struct ViewRow {
    int templateId;
    ViewFunction fillLists;
    ViewFunction showImages;
};

// The pages in tab order.
const std::array<ViewRow, 7> kViews = {{
    {meas::IDD_MEASUREMENT, noLists, pages::_1MeasurementData::showImages},
    {135, [](tk::Dialog &view, const SharedState &) { pages::_2SystemConfig::fillLists(view); },
     pages::_2SystemConfig::showImages},
    {136, pages::_3AnalogConfig::fillLists, pages::_3AnalogConfig::showImages},
    {137, pages::_4DiscreteConfig::fillLists, pages::_4DiscreteConfig::showImages},
    {138, [](tk::Dialog &view, const SharedState &) { pages::_5CommConfig::fillLists(view); },
     pages::_5CommConfig::showImages},
    {139, noLists, pages::_6PNVersionInfo::showImages},
    {140, noLists, pages::_7SystemDiagno::showImages},
}};

} // namespace

// A page outside 0 to 6 makes at() throw before the base dialog is built; -1 turns into a huge
// size_t and fails the same way.
PageView::PageView(int page, const SharedState &images)
    : tk::Dialog(kViews.at(std::size_t(page)).templateId, silentUi())
{
    const ViewRow &row = kViews.at(std::size_t(page));
    // The lists come first because a selection needs its items in place.
    row.fillLists(*this, images);
    row.showImages(*this, images);
}

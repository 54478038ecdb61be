#pragma once

#include "pages/config/ConfigPage.h"

namespace pages {

// The system configuration page (dialog 135): scan method, remote setting
// line, gain, display direction, Ir interface and the two displayed
// measurements, registers 0x3000 to 0x3003.
class _2SystemConfig : public ConfigPage {
public:
    enum Id : int {
        IDC_READ = 1572,
        IDC_WRITE = 1573,
        IDC_TITLE_MODE = 1035,
        IDC_TITLE_GAIN = 1036,
        IDC_TITLE_DISPLAY = 1037,
        IDC_SCAN_METHOD = 1574,
        IDC_REMOTE_LINE = 1575,
        IDC_MEASUREMENT1 = 1576,
        IDC_MEASUREMENT2 = 1577,
        IDC_GAIN = 1578,
        IDC_LOW_GAIN = 1579,
        IDC_DIRECTION = 1017,
        IDC_IR = 1580,
    };

    explicit _2SystemConfig(PageHost &host);

    void onInitDialog() override;
    void RefreshPage() override;
    void onClicked(int id) override;
    void onSelChange(int id) override;
    tk::ControlLook ctlColor(int id) const override;

    // What the page offers and shows for a set of register images, on any
    // dialog of its template: the page itself when it is shown, or a view of
    // it without the page (PageViews: the report's, kestra-cli's).
    static void fillLists(tk::Dialog &view);
    static void showImages(tk::Dialog &view, const SharedState &images);

    // The scan method refuses displayed measurements it cannot measure.
    static bool measurementsConflict(int scanMethod, int measurement1, int measurement2);

    // The page's check of a whole set of Block3000 values before they are
    // written (its write button, an offline edit of a parameter file).
    static std::optional<Refusal> refusal(const Values &values);

private:
    bool writeAllowed() override;
};

} // namespace pages

#pragma once

#include "pages/Page.h"

#include <cstdint>

namespace pages {

// The diagnostics page (dialog 140): channel counts and first faulty
// channels, the emitter's power level, the error code, the operating hours
// and the present state of the four outputs, from Block4000 and the
// DeviceImage of Block3000. It only reads.
class _7SystemDiagno : public Page {
public:
    enum ControlId : int {
        IDC_READ = 1557,
        IDC_RECEIVER_CHANNELS = 1020,
        IDC_EMITTER_CHANNELS = 1558,
        IDC_RECEIVER_BAD_CHANNEL = 1565,
        IDC_EMITTER_BAD_CHANNEL = 1559,
        IDC_POWER_LEVEL = 1560,
        IDC_ERROR = 1021,
        IDC_HOURS = 1022,
        IDC_DISCRETE1 = 1561,
        IDC_DISCRETE2 = 1562,
        IDC_ANALOG1_DA = 1563,
        IDC_ANALOG2_DA = 1564,
    };

    explicit _7SystemDiagno(PageHost &host);

    void RefreshPage() override;

    // What the page shows for a set of register images, on any dialog of its
    // template: the page itself when it is shown, or a view of it without
    // the page (PageViews: the report's, kestra-cli's).
    static void showImages(tk::Dialog &view, const SharedState &images);
    void onClicked(int id) override;
    tk::ControlLook ctlColor(int id) const override;

    // "禁止" for level 0, else "3级".
    static QString powerLevelText(int level);
    // "光栅工作正常" while the high byte is 0, else 错误代码：3（E12） for 0x0312.
    static QString errorText(std::int32_t reg);
    // The hours counter spans two registers, high word first.
    static std::uint32_t operatingHours(std::int32_t high, std::int32_t low);
};

} // namespace pages

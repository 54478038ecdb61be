#pragma once

#include "pages/Page.h"

#include <cstdint>

namespace pages {

// The version page (dialog 139): part numbers and hardware and software
// versions of the receiver, the emitter and the communication module, from
// the input registers of Block4200 and Block4300. It only reads.
class _6PNVersionInfo : public Page {
public:
    enum ControlId : int {
        IDC_READ = 1008,
        IDC_RECEIVER_PN = 1016,
        IDC_RECEIVER_SOFTWARE = 1018,
        IDC_RECEIVER_HARDWARE = 1017,
        IDC_EMITTER_PN = 1006,
        IDC_EMITTER_SOFTWARE = 1009,
        IDC_EMITTER_HARDWARE = 1007,
        IDC_COMM_PN = 1015,
        IDC_COMM_SOFTWARE = 1014,
    };

    explicit _6PNVersionInfo(PageHost &host);

    void RefreshPage() override;

    // What the page shows for a set of register images, on any dialog of its
    // template: the page itself when it is shown, or a view of it without
    // the page (PageViews: the report's, kestra-cli's).
    static void showImages(tk::Dialog &view, const SharedState &images);
    void onClicked(int id) override;
    tk::ControlLook ctlColor(int id) const override;

    // Six registers as 24 hex digits in three groups of eight joined by a
    // full-width dash: 00123456—789ABCDE—000000FF.
    static QString pnText(const std::int32_t *registers);
    // A version byte as "V" and two hex digits: V0A.
    static QString versionText(int byte);
};

} // namespace pages

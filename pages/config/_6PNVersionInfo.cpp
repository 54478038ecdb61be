#include "pages/config/_6PNVersionInfo.h"

#include "engine/TransactionEngine.h"
#include "model/RegisterBytes.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <algorithm>
#include <iterator>

namespace pages {

namespace {

// The dash between the groups of a part number (A1 AA in GBK).
const QString kPnDash = QStringLiteral("—");

constexpr int kGroupTitles[] = {1043, 1044, 1045};

QString hex4(std::int32_t reg) { return QString::asprintf("%04X", unsigned(reg & 0xFFFF)); }

} // namespace

_6PNVersionInfo::_6PNVersionInfo(PageHost &host)
    : Page(139, host)
{
    setReadOperation(engine::Op::VersionRead, IDC_READ);
}

QString _6PNVersionInfo::pnText(const std::int32_t *r)
{
    return hex4(r[0]) + hex4(r[1]) + kPnDash + hex4(r[2]) + hex4(r[3]) + kPnDash + hex4(r[4]) + hex4(r[5]);
}

QString _6PNVersionInfo::versionText(int byte) { return QString::asprintf("V%02X", unsigned(byte & 0xFF)); }

// Each module's versions share one register: software in the high byte,
// hardware in the low byte. The communication module shows no hardware
// version.
void _6PNVersionInfo::RefreshPage() { showImages(*this, st()); }

void _6PNVersionInfo::showImages(tk::Dialog &view, const SharedState &images)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    const Block4200Type &b42 = images.Block4200;
    const Block4300Type &b43 = images.Block4300;
    ctl(IDC_RECEIVER_PN).setText(pnText(&b42.DeviceImage[reg::ReceiverPnFirst - Block4200Type::start]));
    ctl(IDC_RECEIVER_SOFTWARE).setText(versionText(highByte(b42.dev(reg::ReceiverVersions))));
    ctl(IDC_RECEIVER_HARDWARE).setText(versionText(lowByte(b42.dev(reg::ReceiverVersions))));
    ctl(IDC_EMITTER_PN).setText(pnText(&b42.DeviceImage[reg::EmitterPnFirst - Block4200Type::start]));
    ctl(IDC_EMITTER_SOFTWARE).setText(versionText(highByte(b42.dev(reg::EmitterVersions))));
    ctl(IDC_EMITTER_HARDWARE).setText(versionText(lowByte(b42.dev(reg::EmitterVersions))));
    ctl(IDC_COMM_PN).setText(pnText(&b43.DeviceImage[reg::CommPnFirst - Block4300Type::start]));
    ctl(IDC_COMM_SOFTWARE).setText(versionText(highByte(b43.dev(reg::CommVersions))));
}

// The engine opens the port, reads both blocks and refreshes the page.
void _6PNVersionInfo::onClicked(int id)
{
    if (id != IDC_READ || refuseUnconnected())
        return;
    requestRead();
}

tk::ControlLook _6PNVersionInfo::ctlColor(int id) const
{
    tk::ControlLook look;
    if (std::find(std::begin(kGroupTitles), std::end(kGroupTitles), id) != std::end(kGroupTitles)) {
        look.textColor = tk::Rgb{0, 0, 0};
        look.font = {QStringLiteral("黑体"), 15};
    }
    return look;
}

} // namespace pages

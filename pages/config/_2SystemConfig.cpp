#include "pages/config/_2SystemConfig.h"

#include "engine/TransactionEngine.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/config/ConfigLists.h"
#include "pages/config/RegisterBits.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

using namespace RegisterBits;

namespace {

constexpr int kScanMethods = 9; // codes 0..8; 9 is the curtain's calibration state
constexpr int kHighGain = 1;    // high byte of 0x3001; 2 is low gain

const std::vector<ConfigPage::BitList> kBitLists = {
    {_2SystemConfig::IDC_DIRECTION, reg::LowGainAndDisplayFlags, 8},
    {_2SystemConfig::IDC_IR, reg::LowGainAndDisplayFlags, 9},
};

} // namespace

_2SystemConfig::_2SystemConfig(PageHost &host)
    : ConfigPage(135, host,
                 {engine::Op::SystemRead,
                  engine::Op::SystemWrite,
                  IDC_READ,
                  IDC_WRITE,
                  {IDC_TITLE_MODE, IDC_TITLE_GAIN, IDC_TITLE_DISPLAY}})
{
}

void _2SystemConfig::onInitDialog() { fillLists(*this); }

void _2SystemConfig::fillLists(tk::Dialog &view)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    ConfigLists::fill(ctl(IDC_SCAN_METHOD), {"禁止", "直扫", "单边扫", "双边扫-步进1", "双边扫-步进2", "双边扫-步进4",
                                             "双边扫-步进8", "双边扫-步进16", "双边扫-步进32"});
    ConfigLists::fill(ctl(IDC_REMOTE_LINE), {"禁止", "远程控制功能", "对齐校准", "高电平扫描", "低电平扫描",
                                             "上升沿扫描一次", "下降沿扫描一次"});
    ConfigLists::fillMeasurements(ctl(IDC_MEASUREMENT1));
    ConfigLists::fillMeasurements(ctl(IDC_MEASUREMENT2));
    ConfigLists::fill(ctl(IDC_GAIN), {"高增益", "低增益"});
    ConfigLists::fill(ctl(IDC_LOW_GAIN), {"10%", "15%", "20%", "25%", "30%", "35%", "40%", "45%", "50%"});
    ConfigLists::fill(ctl(IDC_DIRECTION), {"默认", "取反"});
    // The Ir list is the one on/off list that offers "使能" first.
    ConfigLists::fill(ctl(IDC_IR), {"使能", "禁止"});
}

// A list given a value it does not offer shows no selection, except the
// scan method: an unknown code (9 while calibrating) leaves it as it was.
void _2SystemConfig::RefreshPage()
{
    takeDeviceImage();
    showImages(*this, st());
}

void _2SystemConfig::showImages(tk::Dialog &view, const SharedState &images)
{
    auto ctl = [&view](int id) -> tk::Control & { return view.ctl(id); };
    auto D = [&images](int reg) { return images.Block3000.dev(reg); };
    if (lowByte(D(reg::ScanMethodAndRemoteLine)) < kScanMethods)
        ctl(IDC_SCAN_METHOD).setCurSel(lowByte(D(reg::ScanMethodAndRemoteLine)));
    ctl(IDC_REMOTE_LINE).setCurSel(highByte(D(reg::ScanMethodAndRemoteLine)));
    ctl(IDC_MEASUREMENT1).setCurSel(lowByte(D(reg::DisplayedMeasurements)));
    ctl(IDC_MEASUREMENT2).setCurSel(highByte(D(reg::DisplayedMeasurements)));
    ctl(IDC_GAIN).setCurSel(highByte(D(reg::PowerLevelAndGain)) - 1);
    ctl(IDC_LOW_GAIN).setCurSel(lowByte(D(reg::LowGainAndDisplayFlags)));
    ctl(IDC_LOW_GAIN).setEnabled(highByte(D(reg::PowerLevelAndGain)) != kHighGain);
    showBitLists(view, images.Block3000, kBitLists);
}

void _2SystemConfig::onClicked(int id)
{
    if (id == IDC_READ)
        onReadButton();
    else if (id == IDC_WRITE)
        onWriteButton();
}

// Each list rewrites only its own field; the page is then dirty until a
// write or a read.
void _2SystemConfig::onSelChange(int id)
{
    const int i = ctl(id).curSel();
    if (i < 0 || editBitList(kBitLists, id))
        return;
    switch (id) {
    case IDC_SCAN_METHOD: setLowByte(E(reg::ScanMethodAndRemoteLine), i); break;
    case IDC_REMOTE_LINE: setHighByte(E(reg::ScanMethodAndRemoteLine), i); break;
    case IDC_MEASUREMENT1: setLowByte(E(reg::DisplayedMeasurements), i); break;
    case IDC_MEASUREMENT2: setHighByte(E(reg::DisplayedMeasurements), i); break;
    case IDC_GAIN:
        setHighByte(E(reg::PowerLevelAndGain), i + 1);
        ctl(IDC_LOW_GAIN).setEnabled(i != 0);
        break;
    case IDC_LOW_GAIN: setLowByte(E(reg::LowGainAndDisplayFlags), i); break;
    default: break;
    }
}

tk::ControlLook _2SystemConfig::ctlColor(int id) const
{
    if (id != IDC_SCAN_METHOD)
        return ConfigPage::ctlColor(id);
    tk::ControlLook look;
    look.textColor = tk::Rgb{0, 0, 255};
    look.font = {QStringLiteral("宋体"), 10};
    return look;
}

// Single-sided scanning cannot measure the beam-pair values (FBM .. CBM)
// nor the diameters; double-sided scanning cannot measure the beam-pair
// values. Without a scan method (0) or with an unknown one nothing is
// checked.
bool _2SystemConfig::measurementsConflict(int scanMethod, int measurement1, int measurement2)
{
    if (scanMethod < 1 || scanMethod >= kScanMethods)
        return false;
    auto refused = [scanMethod](int m) {
        if (m >= ConfigLists::kSelectableMeasurements)
            return true;
        const bool beamPair = m >= 6 && m <= 9;   // FBM, LBM, TBM, CBM
        const bool diameter = m == 11 || m == 12; // OD, ID
        if (scanMethod == 1)
            return false;
        if (scanMethod == 2)
            return beamPair || diameter;
        return beamPair;
    };
    return refused(measurement1) || refused(measurement2);
}

std::optional<ConfigPage::Refusal> _2SystemConfig::refusal(const Values &values)
{
    auto V = [&values](int reg) { return values[std::size_t(reg - Block3000Type::start)]; };
    if (!measurementsConflict(lowByte(V(reg::ScanMethodAndRemoteLine)), lowByte(V(reg::DisplayedMeasurements)),
                              highByte(V(reg::DisplayedMeasurements))))
        return std::nullopt;
    return Refusal{QStringLiteral("扫描方法和公示测量选择冲突，请重新选择"), QStringLiteral("系统设置")};
}

bool _2SystemConfig::writeAllowed() { return allowed(refusal(st().Block3000.EditImage)); }

} // namespace pages

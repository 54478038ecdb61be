#include "pages/measurement/_1MeasurementData.h"

#include "engine/TransactionEngine.h"
#include "model/RegisterBytes.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/measurement/MeasurementIds.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

using namespace meas;

namespace {

// The boxes that show what the curtain reported (not the names, which the
// configuration selects, nor the cursor position).
constexpr int kReportedBoxIds[] = {
    IDC_WORK_STATE, IDC_SCAN_MODE, IDC_BEAM_SPACING, IDC_BLOCKED_COUNT, IDC_CLEAR_COUNT,
    IDC_MASKED_COUNT, IDC_TOTAL_COUNT, IDC_VALUE1, IDC_VALUE2, IDC_MAX1,
    IDC_MIN1, IDC_MAX2, IDC_MIN2, IDC_AO1_PEAK, IDC_AO2_PEAK,
};

QString beamSpacingText(int code)
{
    switch (code) {
    case 5: return QStringLiteral("5.0mm");
    case 10: return QStringLiteral("10.0mm");
    case 20: return QStringLiteral("20.0mm");
    default: return QStringLiteral("Error");
    }
}

} // namespace

_1MeasurementData::_1MeasurementData(PageHost &host)
    : Page(IDD_MEASUREMENT, host)
    , m_grid(*this, host.state())
    , m_sampling(*this, host)
    , m_maskApply(*this, host)
    , m_calibration(*this, host)
{
    host.engine().attach(engine::Op::Sampling, m_sampling);
    host.engine().attach(engine::Op::Calibration, m_calibration);
}

void _1MeasurementData::OnInitDialog()
{
    pushFields();
    m_grid.buildCellTable();
}

MeasurementFormat _1MeasurementData::format() const
{
    return MeasurementFormat(lowByte(st().Block3000.dev(reg::ScanMethodAndRemoteLine)));
}

void _1MeasurementData::RefreshPage()
{
    const MeasurementFormat fmt = format();
    showStatus();
    showCounts();
    m_fields.ao1Peak = st().Block4100.dev(reg::Ao1Peak);
    m_fields.ao2Peak = st().Block4100.dev(reg::Ao2Peak);
    showValues(fmt);
    showExtremes(fmt);
    showNames();
    if (!st().busyLivePoll)
        m_grid.ResetBeamGrid();
    m_grid.DrawBeamStates();
    pushFields();
}

void _1MeasurementData::showStatus()
{
    const SharedState &s = st();
    m_fields.workState =
        highByte(s.Block4000.dev(reg::WorkState)) ? QStringLiteral("系统工作异常") : QStringLiteral("系统工作正常");
    m_fields.beamSpacing = beamSpacingText(lowByte(s.Block4000.dev(reg::BeamSpacing)));
    // A mode the page does not know keeps the last name shown.
    if (const auto name = ScanModeNames::name(lowByte(s.Block3000.dev(reg::ScanMethodAndRemoteLine))))
        m_fields.scanMode = *name;
}

// A beam both blocked and masked counts in both, so the clear count is then
// lower than the number of green cells.
void _1MeasurementData::showCounts()
{
    SharedState &s = st();
    s.ChannelCount = s.Block4000.dev(reg::ReceiverBeams);
    const int beams = BeamGrid::beamsShown(s);
    m_fields.totalCount = beams;
    m_fields.blockedCount = BeamSet(&s.Block4000.dev(reg::BlockedFirst)).count(beams);
    m_fields.maskedCount = BeamSet(&s.Block3000.dev(reg::MaskFirst)).count(beams);
    m_fields.clearCount = beams - m_fields.maskedCount - m_fields.blockedCount;
}

void _1MeasurementData::showValues(const MeasurementFormat &fmt)
{
    const Block4000Type &b4000 = st().Block4000;
    m_fields.value1 = fmt.quarterUnits(b4000.dev(reg::Displayed1Value));
    m_fields.value2 = fmt.quarterUnits(b4000.dev(reg::Displayed2Value));
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        m_fields.values[k] = fmt.quarterUnits(st().Block4100.dev(reg::MeasurementFirst + k));
}

// The extremes run while something is in the light: a scan with no blocked
// beam starts them afresh (its boxes keep showing the last run), and the
// first scan with a blocked beam takes its values as both extremes.
void _1MeasurementData::showExtremes(const MeasurementFormat &fmt)
{
    MeasExtremesType &x = st().MeasExtremes;
    if (m_fields.blockedCount == 0) {
        x.reset();
        return;
    }
    const float value1 = float(st().Block4000.dev(reg::Displayed1Value)) * 0.25f;
    const float value2 = float(st().Block4000.dev(reg::Displayed2Value)) * 0.25f;
    if (x.restart) {
        x.restart = false;
        x.max1 = x.min1 = value1;
        x.max2 = x.min2 = value2;
    }
    if (value1 > x.max1)
        x.max1 = value1;
    if (value1 < x.min1)
        x.min1 = value1;
    if (value2 > x.max2)
        x.max2 = value2;
    if (value2 < x.min2)
        x.min2 = value2;
    m_fields.max1 = fmt.units(x.max1);
    m_fields.min1 = fmt.units(x.min1);
    m_fields.max2 = fmt.units(x.max2);
    m_fields.min2 = fmt.units(x.min2);
}

// Register 0x3003 selects the two displayed measurements: low byte the
// first, high byte the second. A code the page does not know keeps the
// label as it was.
void _1MeasurementData::showNames()
{
    const std::int32_t selection = st().Block3000.dev(reg::DisplayedMeasurements);
    if (const auto name = MeasurementNames::name(lowByte(selection)))
        m_fields.name1 = *name;
    if (const auto name = MeasurementNames::name(highByte(selection)))
        m_fields.name2 = *name;
}

// --- the user's actions --------------------------------------------------

void _1MeasurementData::OnSamplingButton()
{
    if (refuseUnconnected())
        return;
    // During a calibration the button switches its live view.
    if (st().reqCalibration)
        m_calibration.OnLiveViewButton();
    else
        m_sampling.OnButton();
}

void _1MeasurementData::OnClicked(int id)
{
    switch (id) {
    case IDC_SAMPLING: OnSamplingButton(); break;
    case IDC_CALIBRATION:
        if (!refuseUnconnected())
            m_calibration.OnButton();
        break;
    case IDC_APPLY_MASK:
        if (!refuseUnconnected())
            m_maskApply.OnButton();
        break;
    case IDC_AUTO_MASK:
        if (maskEditAllowed())
            m_grid.autoMask();
        break;
    case IDC_CLEAR_MASK:
        if (maskEditAllowed())
            m_grid.clearMask();
        break;
    case IDC_TAKE_BACK:
        if (maskEditAllowed())
            m_grid.takeBack();
        break;
    default: Page::OnClicked(id); break;
    }
}

bool _1MeasurementData::maskEditAllowed() const { return st().connected && !st().busyLivePoll; }

void _1MeasurementData::OnMouseMove(double x, double y)
{
    if (const auto beam = m_grid.beamAt(x, y))
        m_fields.cursorPosition = *beam + 1;
    pushFields();
}

void _1MeasurementData::OnDoubleClick(double x, double y)
{
    if (maskEditAllowed() && st().ChannelCount > 0)
        if (const auto beam = m_grid.beamAt(x, y))
            m_grid.toggleMask(*beam);
    pushFields();
}

void _1MeasurementData::enableButtons(std::initializer_list<int> ids, bool enabled)
{
    for (int id : ids)
        ctl(id).setEnabled(enabled);
}

// --- the ends of the page's operations --------------------------------------

// Sampling and calibration end themselves but for the time-out; the mask
// write is the engine's, and gives the buttons back however it ends.
void _1MeasurementData::onOperationEnded(const engine::OperationOutcome &outcome)
{
    const bool timedOut = outcome.ending == engine::Ending::TimedOut;
    switch (outcome.op) {
    case engine::Op::Sampling:
        if (timedOut)
            m_sampling.TimedOut();
        break;
    case engine::Op::Calibration:
        if (timedOut)
            m_calibration.TimedOut();
        break;
    case engine::Op::MaskApply: m_maskApply.Ended(); break;
    default: break;
    }
}

// --- old values -------------------------------------------------------------

void _1MeasurementData::setStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    for (int id : kReportedBoxIds)
        ctl(id).setGreyed(stale);
    for (int id : kValueBoxIds)
        ctl(id).setGreyed(stale);
    m_grid.setGreyed(stale);
}

void _1MeasurementData::noteOperationEnded(const engine::OperationOutcome &outcome)
{
    const engine::Op op = outcome.op;
    if (outcome.ending == engine::Ending::TimedOut)
        setStale(true);
    else if (outcome.ending == engine::Ending::Completed && (op == engine::Op::Connect || op == engine::Op::ReadAll))
        setStale(false);
}

void _1MeasurementData::RefreshFromReply()
{
    setStale(false);
    RefreshPage();
}

// --- colours and fonts ---------------------------------------------------

// The three count boxes wear the colours of the blocked, clear and masked
// cells of the grid.
tk::ControlLook _1MeasurementData::CtlColor(int id) const
{
    constexpr tk::Rgb kWhite{250, 250, 250};
    const tk::FontSpec countFont{QStringLiteral("宋体"), 10};
    tk::ControlLook look;
    switch (id) {
    case IDC_WORK_STATE:
        look.textColor = tk::Rgb{255, 0, 0};
        look.font = {QStringLiteral("华文楷体"), 10};
        break;
    case IDC_SCAN_MODE: look.textBackground = kWhite; break;
    case IDC_BLOCKED_COUNT: look = {std::nullopt, tk::Rgb{250, 27, 6}, countFont}; break;
    case IDC_CLEAR_COUNT: look = {std::nullopt, tk::Rgb{83, 218, 22}, countFont}; break;
    case IDC_MASKED_COUNT: look = {std::nullopt, tk::Rgb{194, 192, 192}, countFont}; break;
    case IDC_TOTAL_COUNT: look = {std::nullopt, kWhite, countFont}; break;
    case IDC_NAME1:
    case IDC_NAME2: look.font = {QStringLiteral("Times New Roman"), 11}; break;
    case IDC_VALUE1:
    case IDC_VALUE2:
    case IDC_MAX1:
    case IDC_MIN1:
    case IDC_MAX2:
    case IDC_MIN2: look.textBackground = kWhite; break;
    default: break;
    }
    return look;
}

} // namespace pages

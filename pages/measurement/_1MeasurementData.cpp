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
    IDC_WORK_STATE,   IDC_SCAN_MODE,   IDC_BEAM_SPACING, IDC_BLOCKED_COUNT, IDC_CLEAR_COUNT,
    IDC_MASKED_COUNT, IDC_TOTAL_COUNT, IDC_VALUE1,       IDC_VALUE2,        IDC_MAX1,
    IDC_MIN1,         IDC_MAX2,        IDC_MIN2,         IDC_AO1_PEAK,      IDC_AO2_PEAK,
};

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

void _1MeasurementData::showImages(tk::Dialog &view, const SharedState &images)
{
    MeasurementFields fields;
    MeasExtremesType extremes;
    fields.take(images, extremes);
    fields.pushInto(view);
}

void _1MeasurementData::onInitDialog()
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
    st().ChannelCount = st().Block4000.dev(reg::ReceiverBeams);
    m_fields.take(st(), st().MeasExtremes);
    if (!st().busyLivePoll)
        m_grid.ResetBeamGrid();
    m_grid.DrawBeamStates();
    pushFields();
}

// --- the user's actions --------------------------------------------------

void _1MeasurementData::onSamplingButton()
{
    if (refuseUnconnected())
        return;
    // During a calibration the button switches its live view.
    if (st().reqCalibration)
        m_calibration.onLiveViewButton();
    else
        m_sampling.onButton();
}

void _1MeasurementData::onClicked(int id)
{
    switch (id) {
    case IDC_SAMPLING: onSamplingButton(); break;
    case IDC_CALIBRATION:
        if (!refuseUnconnected())
            m_calibration.onButton();
        break;
    case IDC_APPLY_MASK:
        if (!refuseUnconnected())
            m_maskApply.onButton();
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
    default: Page::onClicked(id); break;
    }
}

bool _1MeasurementData::maskEditAllowed() const { return st().connected && !st().busyLivePoll; }

void _1MeasurementData::onMouseMove(double x, double y)
{
    if (const auto beam = m_grid.beamAt(x, y))
        m_fields.cursorPosition = *beam + 1;
    pushFields();
}

void _1MeasurementData::onDoubleClick(double x, double y)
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
            m_sampling.timedOut();
        break;
    case engine::Op::Calibration:
        if (timedOut)
            m_calibration.timedOut();
        break;
    case engine::Op::MaskApply: m_maskApply.ended(); break;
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

void _1MeasurementData::refreshFromReply()
{
    setStale(false);
    RefreshPage();
}

// --- colours and fonts ---------------------------------------------------

// The three count boxes wear the colours of the blocked, clear and masked
// cells of the grid.
tk::ControlLook _1MeasurementData::ctlColor(int id) const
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

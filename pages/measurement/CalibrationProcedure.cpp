#include "pages/measurement/CalibrationProcedure.h"

#include "engine/TransactionEngine.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/measurement/CalibrationSettings.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/MeasurementNames.h"
#include "pages/measurement/_1MeasurementData.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

#include <algorithm>
#include <array>

namespace pages {

using namespace meas;

namespace {

// Error codes (high byte of 0x4005) with which the curtain cannot be
// calibrated; any other code, 0 included, lets the calibration go on.
constexpr std::array kRefusingErrors{1, 2, 3, 4, 5, 8, 9, 11};

} // namespace

CalibrationProcedure::CalibrationProcedure(_1MeasurementData &page, PageHost &host)
    : MeasurementProcedure(page, host)
{
}

void CalibrationProcedure::onButton()
{
    SharedState &s = st();
    if (s.inCalibrationMode) {
        // "退出校准": stage 4 takes the curtain out of calibration.
        s.inCalibrationMode = 0;
        s.reqCalibration = 1;
        return;
    }
    if (!engine().claimLine(engine::Op::Calibration))
        return;
    const int answer = box("校准模式需要一定的时间，并且需要重新对齐光栅！\r\n你想继续吗？", "进入校准模式",
                           tk::Icon::Warning, tk::Buttons::OkCancel);
    if (answer != tk::IDOK)
        return;
    s.inCalibrationMode = 1;
    s.reqCalibration = 1;
    s.busyCalibration = 1;
    s.stageCalibration = CalibrationStage::Open;
}

// While the live view is off nothing is awaited, so nothing can time out;
// the mask may then be edited and applied, or the calibration left.
//
// The live poll's follow-up read is dropped with the view: left pending, it
// would go out in the same poll slot as the next command (the mask write or
// the stop command), and the curtain's two replies would run together into
// one frame, losing the acknowledgement.
void CalibrationProcedure::onLiveViewButton()
{
    SharedState &s = st();
    if (s.busyLivePoll) {
        s.busyLivePoll = 0;
        s.reqBlock4000Read = 0;
        s.reqBlock4100Read = 0;
        setCaption(IDC_SAMPLING, "【开始采样】");
        s.waitReply = 0;
        s.busyLink = 0;
        m_page.enableButtons(kLockedBySampling, true);
    } else {
        s.busyLivePoll = 1;
        setCaption(IDC_SAMPLING, "【停止采样】");
        s.waitReply = 0;
        s.busyLink = 1;
        m_page.enableButtons(kLockedBySampling, false);
    }
    m_page.pushFields();
}

void CalibrationProcedure::step()
{
    if (!st().reqCalibration)
        return;
    switch (st().stageCalibration) {
    case CalibrationStage::Open: open(); break;
    case CalibrationStage::CheckDevice: checkDevice(); break;
    case CalibrationStage::AwaitEnterAcknowledgement: awaitEnterAcknowledgement(); break;
    case CalibrationStage::VerifyEntered: verifyEntered(); break;
    case CalibrationStage::Calibrating: calibrate(); break;
    case CalibrationStage::AwaitStopAcknowledgement: awaitStopAcknowledgement(); break;
    case CalibrationStage::ReportResult: reportResult(); break;
    }
}

void CalibrationProcedure::end()
{
    SharedState &s = st();
    s.stageCalibration = CalibrationStage::Open;
    s.inCalibrationMode = 0;
    s.reqCalibration = 0;
    s.busyCalibration = 0;
    s.busyLivePoll = 0;
    engine().releaseLine();
    setCaption(IDC_CALIBRATION, "对齐校准");
    m_page.enableButtons(kAllButtons, true);
}

void CalibrationProcedure::endRefused()
{
    end();
    setCaption(IDC_SAMPLING, "开始采样");
    engine().reportRefusedWrite(QStringLiteral("对齐校准"));
}

// The time-out has dropped the calibration's flags already.
void CalibrationProcedure::timedOut()
{
    setCaption(IDC_CALIBRATION, "对齐校准");
    setCaption(IDC_SAMPLING, "开始采样");
    m_page.enableButtons(kAllButtons, true);
}

// The command code goes with every command, enter and stop alike.
void CalibrationProcedure::sendCommand(int command)
{
    const std::int32_t values[4] = {m_code.word0, m_code.word1, 1, command};
    st().gotWriteAck = 0;
    st().gotWriteException = 0;
    engine().sendWrite(Block3200Type::start, values, 4);
}

// The command code is read afresh for every calibration, so that a changed
// setting needs no restart.
void CalibrationProcedure::open()
{
    log("开始对光栅进行校准");
    if (!engine().OpenLink([this] { end(); }))
        return;
    m_code = CalibrationSettings::load(m_host.settingDir());
    SharedState &s = st();
    s.reqBlock3000Read = 1;
    s.reqBlock4000Read = 1;
    log("读取光栅设置信息和状态信息");
    setCaption(IDC_CALIBRATION, "退出校准");
    s.waitPoll = 0;
    s.stageCalibration = CalibrationStage::CheckDevice;
    s.busyLink = 1;
    s.waitReply = 0;
    m_page.enableButtons(kAllButtons, false);
    m_host.showExceptionCount();
}

void CalibrationProcedure::checkDevice()
{
    SharedState &s = st();
    if (s.reqBlock3000Read || s.reqBlock4000Read || !engine().lineFree())
        return;
    const int error = (s.Block4000.dev(reg::WorkState) >> 8) & 0xFF;
    if (std::ranges::find(kRefusingErrors, error) != kRefusingErrors.end()) {
        m_host.log().LogLine(QStringLiteral("光栅有错误【%1】，退出校准").arg(error));
        end();
        box("光栅有故障，请先排除故障", "对齐校准", tk::Icon::Error);
        return;
    }
    log("光栅正常，开始写校准命令");
    log("写32XX【校准寄存器】地址寄存器");
    s.waitReply = 0;
    sendCommand(kEnter);
    s.waitPoll = 0;
    s.stageCalibration = CalibrationStage::AwaitEnterAcknowledgement;
}

void CalibrationProcedure::awaitEnterAcknowledgement()
{
    SharedState &s = st();
    if (s.gotWriteException) {
        endRefused();
        return;
    }
    if (!s.gotWriteAck)
        return;
    s.gotWriteAck = 0;
    s.stageCalibration = CalibrationStage::VerifyEntered;
    log("再读回校准命令");
    s.reqBlock3200Read = 1;
    s.waitPoll = 0;
    s.waitReply = 0;
}

// Once in calibration the scan-mode byte of the DeviceImage reads 9, so the
// page shows "校准" until Block3000 is read again.
void CalibrationProcedure::verifyEntered()
{
    SharedState &s = st();
    if (s.reqBlock3200Read)
        return;
    if (s.Block3200.dev(reg::CalibrationCommand) != kInCalibration) {
        log("未进入校准状态，请重新进入校准状态");
        end();
        box("未进入校准状态，请重新校准", "对齐校准", tk::Icon::Warning);
        return;
    }
    log("已经入校准状态");
    s.stageCalibration = CalibrationStage::Calibrating;
    log("自动实时读取对光状况");
    s.busyLivePoll = 1;
    setCaption(IDC_SAMPLING, "【停止采样】");
    m_page.ctl(IDC_SAMPLING).setEnabled(true);
    std::int32_t &scanMode = s.Block3000.dev(reg::ScanMethodAndRemoteLine);
    scanMode = (scanMode & 0xFF00) | ScanModeNames::kCalibration;
}

// After "退出校准" the live view (if still on) stops first, and the stop
// command waits until the replies of its last reads are in.
void CalibrationProcedure::calibrate()
{
    SharedState &s = st();
    if (s.inCalibrationMode)
        return;
    if (s.busyLivePoll) {
        s.busyLivePoll = 0;
        log("停止自动读取光栅对光状态信息");
        s.waitCalibrationStop = kStopDelayTicks;
        s.waitReply = 0;
    }
    // The last live reads are heard out before the command goes.
    if (s.waitCalibrationStop != 0 || !engine().lineFree())
        return;
    log("写停止校准命令");
    log("写32XX【校准寄存器】地址寄存器");
    s.busyLink = 1;
    s.waitReply = 0;
    sendCommand(kStop);
    s.waitPoll = 0;
    s.stageCalibration = CalibrationStage::AwaitStopAcknowledgement;
}

void CalibrationProcedure::awaitStopAcknowledgement()
{
    SharedState &s = st();
    if (s.gotWriteException) {
        endRefused();
        return;
    }
    if (!s.gotWriteAck)
        return;
    s.gotWriteAck = 0;
    s.stageCalibration = CalibrationStage::ReportResult;
    log("停止校准命令发送成功");
    s.reqBlock4000Read = 1;
    s.reqBlock3000Read = 1;
    log("读回光栅状态信息和设置信息");
    s.waitPoll = 0;
    s.waitReply = 0;
}

void CalibrationProcedure::reportResult()
{
    SharedState &s = st();
    if (s.reqBlock4000Read || s.reqBlock3000Read)
        return;
    end();
    if ((s.Block4000.dev(reg::OutputsAndCalibrationResult) & 0xFF) == 1) {
        log("校准成功");
        box("校准成功", "对齐校准", tk::Icon::Information);
    } else {
        log("校准失败");
        box("校准失败\r\n请重新校准", "对齐校准", tk::Icon::Error);
    }
    m_page.refreshFromReply(); // the read-back has just been stored
    setCaption(IDC_SAMPLING, "开始采样");
}

} // namespace pages

#include "pages/measurement/SamplingProcedure.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/measurement/MeasurementIds.h"
#include "pages/measurement/_1MeasurementData.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

using namespace meas;

SamplingProcedure::SamplingProcedure(_1MeasurementData &page, PageHost &host)
    : MeasurementProcedure(page, host)
{
}

// Every press asks for a stop; it takes effect only once no run is wanted.
void SamplingProcedure::onButton()
{
    if (!st().reqSampling && !engine().claimLine(engine::Op::Sampling))
        return;
    st().reqSamplingStop = 1;
    if (st().reqSampling)
        stopPressed();
    else
        startPressed();
    m_page.pushFields();
}

void SamplingProcedure::stopPressed()
{
    st().reqSampling = 0;
    setCaption(IDC_SAMPLING, "开始采样");
    m_page.enableButtons(kLockedBySampling, true);
    st().MeasExtremes.reset();
}

void SamplingProcedure::startPressed()
{
    st().reqSampling = 1;
    st().stageSampling = SamplingStage::Open;
    setCaption(IDC_SAMPLING, "停止采样");
    st().busySampling = 1;
    m_page.enableButtons(kLockedBySampling, false);
    MeasurementFields &f = m_page.fields();
    f.max1 = f.min1 = f.max2 = f.min2 = m_page.format().units(0.0f);
}

void SamplingProcedure::step()
{
    if (st().reqSampling) {
        switch (st().stageSampling) {
        case SamplingStage::Open: open(); break;
        case SamplingStage::AwaitFirstReads: awaitFirstReads(); break;
        case SamplingStage::Live: break; // the read dispatcher polls by itself
        }
    } else if (st().reqSamplingStop) {
        stop();
    }
}

void SamplingProcedure::open()
{
    if (!engine().OpenLink([this] { endFailedStart(); }))
        return;
    SharedState &s = st();
    s.reqBlock3000Read = s.reqBlock4000Read = s.reqBlock4100Read = 1;
    s.waitPoll = 0;
    s.stageSampling = SamplingStage::AwaitFirstReads;
    s.busyLink = 1;
    s.waitReply = 0;
    zeroCounters();
}

void SamplingProcedure::endFailedStart()
{
    st().reqSampling = 0;
    st().busySampling = 0;
    st().reqSamplingStop = 0;
    setCaption(IDC_SAMPLING, "开始采样");
    m_page.enableButtons(kLockedBySampling, true);
}

void SamplingProcedure::awaitFirstReads()
{
    const SharedState &s = st();
    if (s.reqBlock3000Read || s.reqBlock4000Read || s.reqBlock4100Read)
        return;
    st().stageSampling = SamplingStage::Live;
    st().busyLivePoll = 1;
    log("开始自动读取测量数据");
}

// No further live read goes out; the run ends once the Block4000 read that
// may be on the line has been answered, so that its reply does not arrive
// after the port is closed. A Block4000 read whose reply was lost or
// rejected is asked for again, as any block read is (and before any other
// block, which the stopped run no longer needs): nothing else would ever
// answer it. A run stopped before it opened the port has nothing on
// the line and ends at once.
void SamplingProcedure::stop()
{
    SharedState &s = st();
    s.busyLivePoll = 0;
    if (!s.gotBlock4000 && s.stageSampling != SamplingStage::Open) {
        s.reqBlock3000Read = s.reqBlock4100Read = 0;
        s.reqBlock4000Read = 1;
        return;
    }
    s.reqSamplingStop = 0;
    s.busySampling = 0;
    s.reqBlock3000Read = s.reqBlock4000Read = s.reqBlock4100Read = 0;
    s.busyLivePoll = 0;
    engine().releaseLine();
    log("停止自动读取测量数据");
}

// The time-out has dropped the run's flags already.
void SamplingProcedure::timedOut()
{
    setCaption(IDC_SAMPLING, "开始采样");
    m_page.enableButtons(kLockedBySampling, true);
}

} // namespace pages

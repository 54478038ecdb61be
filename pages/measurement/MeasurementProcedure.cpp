#include "pages/measurement/MeasurementProcedure.h"

#include "engine/TransactionEngine.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/measurement/_1MeasurementData.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace pages {

MeasurementProcedure::MeasurementProcedure(_1MeasurementData &page, PageHost &host)
    : m_page(page)
    , m_host(host)
    , m_st(host.state())
{
}

engine::TransactionEngine &MeasurementProcedure::engine() const { return m_host.engine(); }

void MeasurementProcedure::log(const char *text) const { m_host.log().LogLine(QString::fromUtf8(text)); }

int MeasurementProcedure::box(const char *text, const char *caption, tk::Icon icon, tk::Buttons buttons) const
{
    return m_host.pageUi().messageBox(QString::fromUtf8(text), QString::fromUtf8(caption), icon, buttons);
}

void MeasurementProcedure::setCaption(int id, const char *text) const
{
    m_page.ctl(id).setText(QString::fromUtf8(text));
}

void MeasurementProcedure::zeroCounters() const
{
    m_st.TxFrameCount = m_st.TxByteCount = 0;
    m_st.RxFrameCount = m_st.RxByteCount = 0;
    m_st.CrcErrorCount = m_st.ExceptionCount = m_st.AddressErrorCount = 0;
    m_host.showExceptionCount();
}

} // namespace pages

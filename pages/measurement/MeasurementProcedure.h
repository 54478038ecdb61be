#pragma once

#include "engine/EngineHost.h"
#include "pages/measurement/MeasurementIds.h"
#include "toolkit/UiServices.h"

#include <initializer_list>

class PageHost;
struct SharedState;

namespace engine {
class TransactionEngine;
}

namespace pages {

class _1MeasurementData;

// What the procedures of the measurement page have in common: a button
// handler on the page and, for sampling and calibration, a stage machine
// that the engine advances once per poll slot, meeting through the shared
// flags.
class MeasurementProcedure {
public:
    // The buttons a running procedure locks: all but the sampling button...
    static constexpr std::initializer_list<int> kLockedBySampling = {
        meas::IDC_CALIBRATION, meas::IDC_AUTO_MASK, meas::IDC_CLEAR_MASK, meas::IDC_APPLY_MASK, meas::IDC_TAKE_BACK};
    // ...and all six.
    static constexpr std::initializer_list<int> kAllButtons = {meas::IDC_SAMPLING,   meas::IDC_CALIBRATION,
                                                               meas::IDC_AUTO_MASK,  meas::IDC_CLEAR_MASK,
                                                               meas::IDC_APPLY_MASK, meas::IDC_TAKE_BACK};

protected:
    MeasurementProcedure(_1MeasurementData &page, PageHost &host);
    ~MeasurementProcedure() = default;

    SharedState &st() const { return m_st; }
    engine::TransactionEngine &engine() const;
    void log(const char *text) const;
    int box(const char *text, const char *caption, tk::Icon icon, tk::Buttons buttons = tk::Buttons::Ok) const;
    void setCaption(int id, const char *text) const;
    // Clears the engine's communication counters and shows them.
    void zeroCounters() const;

    _1MeasurementData &m_page;
    PageHost &m_host;

private:
    SharedState &m_st;
};

} // namespace pages

#pragma once

#include <QString>

#include <optional>

struct SharedState;
class DailyLog;

namespace engine {
class TransactionEngine;
}
namespace tk {
class UiServices;
}

// What the pages (and the parameter file, which fills them) see of the
// session that holds them: the shared state, the daily log, the engine, the
// boxes, the Setting folder, the page shown, and the line choice a page
// changes. The curtain session implements it.
class PageHost {
public:
    virtual tk::UiServices &pageUi() = 0;
    virtual SharedState &state() = 0;
    virtual DailyLog &log() = 0;
    virtual engine::TransactionEngine &engine() = 0;
    // ComSet.ini, Parameter.ini, Calibration.ini and Log/.
    virtual const QString &settingDir() const = 0;
    // The count of exception replies beside the connection panel.
    virtual void showExceptionCount() = 0;
    // The page shown runs its initialisation again and shows the images.
    virtual void showCurrentPage() = 0;

    // The curtain now answers at these line settings: the line choice takes
    // them, and the front ends show them (an index out of range chooses
    // none; no baud index leaves the baud rate as it is) ...
    virtual void showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex) = 0;
    // ... and they are remembered for the next start.
    virtual void rememberLineSettings() = 0;

protected:
    ~PageHost() = default;
};

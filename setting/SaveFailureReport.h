#pragma once

#include "files/FileWriteResult.h"

class DailyLog;
namespace tk {
class UiServices;
}

// Tells the user that a file could not be saved, naming the file and the
// cause, and writes the same to the daily log. Nothing when `result` is a
// success.
void reportSaveFailure(tk::UiServices &ui, DailyLog &log, const FileWriteResult &result);

// A file saved again and again (ComSet.ini, on every connect) that cannot be
// written, such as a read-only one, is said the first time only: the next
// saves fail the same way and go on without a box. Once a save works, a
// later failure is said again.
class SaveFailureOnce {
public:
    void report(tk::UiServices &ui, DailyLog &log, const FileWriteResult &result);

private:
    bool m_said = false;
};

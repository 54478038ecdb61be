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

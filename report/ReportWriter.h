#pragma once

#include "files/FileWriteResult.h"

#include <QString>

#include <functional>

struct ConfigurationReport;

// Puts a report into a file. The layout needs Qt Gui's fonts and painting,
// so the program that has them hands it over; the rest of the records runs
// without.
using ReportWriter = std::function<FileWriteResult(const ConfigurationReport &report, const QString &path)>;

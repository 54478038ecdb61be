#pragma once

#include "files/FileWriteResult.h"

#include <QByteArray>
#include <QString>

struct ConfigurationReport;

// The configuration report as a PDF, laid out with Qt's text document and
// PDF writer as the help file is: every label and value as text (a reader
// can search and copy it), the mask as a picture.
namespace ReportPdf {

QByteArray bytes(const ConfigurationReport &report);
// All or nothing: a failed write leaves what was there and says why.
FileWriteResult write(const ConfigurationReport &report, const QString &path);

} // namespace ReportPdf

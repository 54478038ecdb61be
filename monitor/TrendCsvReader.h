#pragma once

#include "monitor/TrendBuffer.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace monitor {

// A trend CSV that KESTRA recorded (TrendRecorder's file) read back into a
// trend buffer: its header names the values, each line a reply. A file that
// is not such a CSV, or has a damaged line, is refused whole with a message
// that says which line and why; the buffer is then left as it was.
class TrendCsvReader {
public:
    struct Result {
        std::optional<QString> error; // none when the file was read
        QStringList names;            // each value's name, its unit taken off
        int lines = 0;
    };

    static Result read(const QString &path, TrendBuffer &into);
    // The same of a file's bytes.
    static Result parse(const QByteArray &bytes, const QString &path, TrendBuffer &into);
    // The fields of one CSV line (quotes as monitor/Csv writes them).
    static QStringList fieldsOf(const QString &line);
};

} // namespace monitor

#pragma once

#include "monitor/ObjectFinder.h"

#include <QDateTime>
#include <QFile>

struct CliOptions;
struct SharedState;

// watch --objects: each object as a CSV line once it has passed, to a file
// or, with "-", to standard output in place of the samples.
class ObjectLines {
public:
    explicit ObjectLines(const CliOptions &options);
    ~ObjectLines();

    bool toStandardOutput() const { return m_on && !m_file.isOpen(); }
    // The sample the images hold now.
    void take(const SharedState &st, const QDateTime &at);
    // The samples have ended: the object still open is told.
    void ended();

private:
    void tell(const std::optional<monitor::FoundObject> &object);
    void write(const QString &line);

    monitor::ObjectFinder m_finder;
    QFile m_file;
    bool m_on = false;
    int m_told = 0;
};

#pragma once

#include "record/RecordingReader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class QThread;

// Reads a recording for replay on a thread of its own: a large file is
// checked front to back, and the window goes on meanwhile. It says how far
// it has come; opened() comes on the window's thread when it is done.
class RecordingOpener : public QObject {
    Q_OBJECT
public:
    explicit RecordingOpener(QObject *parent = nullptr);
    // Stops a reading under way and waits for its thread.
    ~RecordingOpener() override;

    void open(const QString &path);
    // The reading stops soon; opened() comes all the same (Cancelled).
    void cancel();
    bool busy() const { return m_thread != nullptr; }
    const QString &path() const { return m_path; }
    // Of the file read so far, 0 … 100.
    int percent() const { return m_percent; }
    // What was read, once opened() has come.
    record::ReadRecording take() { return std::move(m_result); }

signals:
    void opened();

private:
    void finished();

    QString m_path;
    std::unique_ptr<QThread> m_thread;
    std::atomic<int> m_percent = 0;
    std::atomic<bool> m_cancelled = false;
    record::ReadRecording m_result;
};

#pragma once

#include <QFileSystemWatcher>
#include <QStringList>
#include <QTimer>

#include <functional>

// Tells when serial ports may have come or gone, from the file system's own
// notifications: a device node appears in or vanishes from /dev (and its
// name under /dev/serial/by-id), or an extra device path given on the
// command line appears or vanishes in its folder. Nothing is polled, so an
// idle program wakes up only when a device really changes.
//
// A second notice follows a moment after the first: the port list reads
// the folders' times, which a quick second change can leave as they were.
class PortWatcher {
public:
    static constexpr int kSettleMs = 100;

    explicit PortWatcher(std::function<void()> onChange);

    // Watches these folders (those that exist) and the folders of these
    // device paths.
    void watch(const QStringList &folders, const QStringList &devicePaths);

private:
    void changed();

    std::function<void()> m_onChange;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
};

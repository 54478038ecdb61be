#pragma once

#include "link/PortLister.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// Tells when serial ports may have come or gone, from the system's own
// notices: those of the system's port lister (on Linux a device node
// appears in or vanishes from /dev or /dev/serial/by-id; on Windows the
// registry's list of serial ports changes), and the file system's for an
// extra device path given on the command line that appears or vanishes in
// its folder. Nothing is polled, so an idle program wakes up only when a
// device really changes.
//
// A second notice follows a moment after the first: the Linux port list
// reads the folders' times, which a quick second change can leave as they
// were.
class PortWatcher {
public:
    static constexpr int kSettleMs = 100;

    explicit PortWatcher(std::function<void()> onChange);
    ~PortWatcher();

    // Follows the lister's own notices, if it has any.
    void follow(serial::PortLister &lister);
    // Watches these folders (those that exist) and the folders of these
    // device paths.
    void watch(const QStringList &folders, const QStringList &devicePaths);

private:
    void changed();

    std::function<void()> m_onChange;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::unique_ptr<QObject> m_listerNotices;
};

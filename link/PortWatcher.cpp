/*
 * Merges the lister's notices and the folder watcher's into one callback, which runs at once and
 * again when the settle timer fires.
 */
#include "link/PortWatcher.h"

#include <QDir>
#include <QFileInfo>

PortWatcher::PortWatcher(std::function<void()> onChange)
    : m_onChange(std::move(onChange))
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    QObject::connect(&m_watcher, &QFileSystemWatcher::directoryChanged, [this] { changed(); });
    QObject::connect(&m_settle, &QTimer::timeout, [this] { m_onChange(); });
}

PortWatcher::~PortWatcher() = default;

void PortWatcher::follow(serial::PortLister &lister)
{
    m_listerNotices = lister.watch([this] { changed(); });
}

void PortWatcher::watch(const QStringList &folders, const QStringList &devicePaths)
{
    QStringList wanted = folders;
    // A device node comes and goes in its folder, so the folder is watched even while the device
    // is absent.
    for (const QString &path : devicePaths)
        wanted.append(QFileInfo(path).absolutePath());
    wanted.removeDuplicates();
    for (const QString &folder : wanted)
        if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
            m_watcher.addPath(folder);
}

void PortWatcher::changed()
{
    m_onChange();
    // Restarts a running timer, so a burst ends in one late call.
    m_settle.start();
}

#include "link/unix/DevPortLister.h"

#include "link/SystemPorts.h"

#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <sys/stat.h>

namespace {

long long nanoseconds(const timespec &t) { return (long long)t.tv_sec * 1'000'000'000 + t.tv_nsec; }

} // namespace

DevPortLister::DevPortLister(QByteArray deviceFolder)
    : m_folder(std::move(deviceFolder))
{
}

timespec DevPortLister::folderTime() const
{
    struct stat info {};
    if (::stat(m_folder.constData(), &info) != 0)
        return {};
    return info.st_mtim;
}

bool DevPortLister::mayHaveChanged()
{
    if (!m_listed || !m_settled)
        return true;
    const timespec now = folderTime();
    return now.tv_sec != m_listedAt.tv_sec || now.tv_nsec != m_listedAt.tv_nsec;
}

QStringList DevPortLister::list()
{
    // The folder's time is taken before listing: a device that arrives while
    // the list is being made moves it again and is seen next time.
    m_listedAt = folderTime();
    m_listed = true;
    timespec clock{};
    ::clock_gettime(CLOCK_REALTIME, &clock);
    const long long age = nanoseconds(clock) - nanoseconds(m_listedAt);
    // A time ahead of the clock (the clock was set back) counts as settled:
    // waiting for it could take hours of slow listings.
    m_settled = age >= kSettleNs || age < 0;

    // One walk of the system's ttys gives the list and what tells the ports
    // apart: the panel asks for the descriptions right after a changed list.
    QStringList ports;
    m_descriptions.clear();
    for (const serial::SystemPort &port : serial::systemPorts()) {
        ports.append(port.device);
        m_descriptions.insert(port.device, port.description);
    }
    return ports;
}

QMap<QString, serial::PortDescription> DevPortLister::descriptions()
{
    if (!m_listed)
        list();
    return m_descriptions;
}

std::unique_ptr<QObject> DevPortLister::watch(std::function<void()> onChange)
{
    auto watcher = std::make_unique<QFileSystemWatcher>();
    const QString folder = QFile::decodeName(m_folder);
    for (const QString &path : {folder, folder + QStringLiteral("/serial/by-id")})
        if (QFileInfo(path).isDir())
            watcher->addPath(path);
    QObject::connect(watcher.get(), &QFileSystemWatcher::directoryChanged, watcher.get(),
                     [onChange = std::move(onChange)] { onChange(); });
    return watcher;
}

namespace serial {

std::unique_ptr<PortLister> makeSystemPortLister() { return std::make_unique<DevPortLister>(); }

} // namespace serial

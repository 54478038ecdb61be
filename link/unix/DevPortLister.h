#pragma once

#include "link/PortLister.h"

#include <QByteArray>

#include <ctime>

// The serial ports of a Unix system, by device path ("/dev/ttyUSB0"), in the
// order the system reports them.
//
// Listing walks every tty of the system and takes tens of milliseconds, far
// more than a tick; but every serial device has its node (or a link to it) in
// /dev, and /dev's modification time changes whenever an entry is added there
// or removed. So a port can only have come or gone when that time has moved
// since the last listing, and looking at it costs a couple of microseconds.
//
// The file system stamps that time from a coarse clock (a few milliseconds),
// so a second device arriving right after a listing may leave the time as it
// was. While the last change is that recent, the lister keeps listing.
//
// The file system's own notices tell when a device node appears in or
// vanishes from the folder (or its serial/by-id names change).
class DevPortLister : public serial::PortLister {
public:
    static constexpr long kSettleNs = 50'000'000;

    explicit DevPortLister(QByteArray deviceFolder = "/dev");

    bool mayHaveChanged() override;
    QStringList list() override;
    QMap<QString, serial::PortDescription> descriptions() override;
    std::unique_ptr<QObject> watch(std::function<void()> onChange) override;

private:
    timespec folderTime() const;

    QByteArray m_folder;
    timespec m_listedAt{};
    bool m_listed = false;
    bool m_settled = false;
    QMap<QString, serial::PortDescription> m_descriptions; // of the last list()
};

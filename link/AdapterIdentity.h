#pragma once

#include "link/PortDescription.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace serial {

// A listed port as far as telling its adapter again goes: a USB adapter
// that is pulled and put back often comes back under another device name
// (ttyUSB1 for ttyUSB0, another COM number), since the system hands the
// names out afresh while the old one is still held.
struct ListedPort {
    QString name;     // as listed and opened: "/dev/ttyUSB0", "COM3", a link the user named
    QString device;   // the device it is now: the name itself, or the link's target
    QString identity; // what stays with the adapter across plug-ins; empty when nothing does

    bool operator==(const ListedPort &) const = default;
};

// What stays with an adapter: its USB serial number, else its stable name
// (the /dev/serial/by-id link, the Windows device instance id); empty for a
// port that has neither (a built-in port, a pseudo-terminal).
QString adapterIdentity(const PortDescription &description);

// A port as listed. A port named by a link (a by-id link, or any symbolic
// link the user named, such as one the simulator keeps pointing at its
// current pseudo-terminal) is the adapter the link stands for: the link is
// its identity and its target the device it is now.
ListedPort listedPort(const QString &name, const PortDescription &description);
QList<ListedPort> listedPorts(const QStringList &names, const QMap<QString, PortDescription> &descriptions);

// The port the adapter of `inUse` is on now, when it has come back on
// another device: the one port listed with its identity, on a device other
// than the one it was on. None while it is still on its device, while it is
// away, when it has no identity, and when two listed ports carry its
// identity (two adapters with one serial number cannot be told apart).
std::optional<ListedPort> findAdapterAgain(const ListedPort &inUse, const QList<ListedPort> &now);

} // namespace serial

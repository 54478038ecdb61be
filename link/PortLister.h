#pragma once

#include "link/PortDescription.h"

#include <QMap>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace serial {

// Lists the system's serial ports by device name, in the system's order.
// Listing can be slow (it walks every tty), while the connection panel asks
// on every tick while disconnected; so a lister tells cheaply whether the set
// of ports can have changed since it last listed.
class PortLister {
public:
    virtual ~PortLister() = default;

    // True when the port list can differ from the last list() result.
    virtual bool mayHaveChanged() = 0;
    virtual QStringList list() = 0;
    // What tells the listed ports apart, by device path; asked only when the
    // list has changed. None by default.
    virtual QMap<QString, PortDescription> descriptions() { return {}; }

    // Follows the system's own notices of ports coming and going: `onChange`
    // is called, on this thread, whenever the list may have changed, and
    // nothing is polled. The notices stop when the returned object is
    // destroyed. Null when the lister has no such notice (its list changes
    // only when it is asked).
    virtual std::unique_ptr<QObject> watch(std::function<void()> onChange)
    {
        (void)onChange;
        return {};
    }
};

} // namespace serial

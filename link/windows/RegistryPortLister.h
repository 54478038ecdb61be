#pragma once

#include "link/PortLister.h"

#include <QString>
#include <QStringList>

#include <qt_windows.h>

namespace serial {

// The serial ports of Windows: the registry's list under
// HKEY_LOCAL_MACHINE\HARDWARE\DEVICEMAP\SERIALCOMM, where every value's data
// names one port ("COM3"). The system keeps that key up to date as devices
// come and go, and reading it takes microseconds; so whether the list may
// have changed is told by reading it and comparing it with the last list.
//
// The ports are listed by number (COM3 before COM10), whatever order the
// registry enumerates its values in.
class RegistryPortLister : public PortLister {
public:
    static const wchar_t *const kSerialCommKey;

    // The key to list; another one than the system's only for tests.
    explicit RegistryPortLister(HKEY root = HKEY_LOCAL_MACHINE, QString path = QString::fromWCharArray(kSerialCommKey));

    bool mayHaveChanged() override;
    QStringList list() override;
    // The adapter behind each port, as SetupAPI knows it.
    QMap<QString, PortDescription> descriptions() override;
    // The registry's own notice of a change of the key's parent or anything
    // below it (HARDWARE\DEVICEMAP): the key itself is made only when the
    // first serial port arrives, and may go again.
    std::unique_ptr<QObject> watch(std::function<void()> onChange) override;

    // The port names held by the values of the key, ordered; none when the
    // key cannot be opened (a system without serial ports may not have it).
    static QStringList readPorts(HKEY root = HKEY_LOCAL_MACHINE,
                                 const QString &path = QString::fromWCharArray(kSerialCommKey));
    // Port names in the order they are shown: by name, and the numbers in
    // them by value (COM2, COM10, COM11); each name once.
    static QStringList ordered(QStringList names);

private:
    HKEY m_root;
    QString m_path;
    QStringList m_listed;
    bool m_hasListed = false;
};

} // namespace serial

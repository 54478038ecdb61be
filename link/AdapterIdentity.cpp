/*
 * Reduces each listed port to a name, a device and an identity, then compares identities across
 * two listings to see whether an adapter has moved. listedPort resolves links, and
 * findAdapterAgain works on the resulting records alone.
 */
#include "link/AdapterIdentity.h"

#include <QFileInfo>

#include <algorithm>

namespace serial {

QString adapterIdentity(const PortDescription &description)
{
    if (!description.serialNumber.isEmpty())
        return QStringLiteral("serial:") + description.serialNumber;
    return description.byId;
}

ListedPort listedPort(const QString &name, const PortDescription &description)
{
    const QFileInfo file(name);
    if (file.isSymLink()) {
        const QString target = file.canonicalFilePath();
        // A dangling link has an empty canonical path; the name then stands in as the device, so
        // the field is still filled.
        return {name, target.isEmpty() ? name : target, file.absoluteFilePath()};
    }
    return {name, name, adapterIdentity(description)};
}

QList<ListedPort> listedPorts(const QStringList &names, const QMap<QString, PortDescription> &descriptions)
{
    QList<ListedPort> ports;
    for (const QString &name : names)
        ports.append(listedPort(name, descriptions.value(name)));
    return ports;
}

std::optional<ListedPort> findAdapterAgain(const ListedPort &inUse, const QList<ListedPort> &now)
{
    if (inUse.identity.isEmpty())
        return std::nullopt;
    const auto same = [&](const ListedPort &port) { return port.identity == inUse.identity; };
    // Exactly one match is required before the search below, so find_if cannot return end() there.
    if (std::count_if(now.begin(), now.end(), same) != 1)
        return std::nullopt;
    const ListedPort found = *std::find_if(now.begin(), now.end(), same);
    if (found.device == inUse.device)
        return std::nullopt;
    return found;
}

} // namespace serial

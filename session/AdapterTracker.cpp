#include "session/AdapterTracker.h"

#include "session/LineChoice.h"

#include <algorithm>

AdapterTracker::AdapterTracker(LineChoice &line)
    : m_line(line)
{
}

std::optional<AdapterTracker::Replug> AdapterTracker::portsListed(const QList<serial::ListedPort> &ports)
{
    const auto byName = [](const QList<serial::ListedPort> &list, const QString &name) -> const serial::ListedPort * {
        const auto found =
            std::find_if(list.begin(), list.end(), [&](const serial::ListedPort &port) { return port.name == name; });
        return found != list.end() ? &*found : nullptr;
    };
    // Another port was chosen, from the last list, while the one followed
    // was there: that one is followed now. A choice made while it was away
    // (the list goes back to its first port when the chosen one vanishes)
    // leaves it followed.
    if (m_chosen.name != m_line.portName() && (m_present || m_chosen.identity.isEmpty())) {
        const serial::ListedPort *chosen = byName(m_listed, m_line.portName());
        m_chosen = chosen ? *chosen : serial::ListedPort{m_line.portName(), m_line.portName(), {}};
    }
    m_listed = ports;
    if (const std::optional<serial::ListedPort> again = serial::findAdapterAgain(m_chosen, ports)) {
        const Replug replug{m_chosen, *again};
        m_chosen = *again;
        m_present = true;
        m_line.choosePort(again->name);
        return replug;
    }
    const serial::ListedPort *same = byName(ports, m_chosen.name);
    if (same && m_chosen.identity.isEmpty())
        m_chosen = *same;
    m_present = same && *same == m_chosen;
    return std::nullopt;
}

QString AdapterTracker::shortName(const QString &name)
{
    static const QString dev = QStringLiteral("/dev/");
    return name.startsWith(dev) ? name.mid(dev.size()) : name;
}

QString AdapterTracker::moveText(const Replug &replug)
{
    if (replug.from.name == replug.to.name)
        return QStringLiteral("%1 (%2 → %3)")
            .arg(shortName(replug.to.name), shortName(replug.from.device), shortName(replug.to.device));
    return QStringLiteral("%1 → %2").arg(shortName(replug.from.name), shortName(replug.to.name));
}

QString AdapterTracker::replugText(const Replug &replug)
{
    return QStringLiteral("串口适配器已重新插入：%1").arg(moveText(replug));
}

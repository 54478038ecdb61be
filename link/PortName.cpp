#include "link/PortName.h"

#include <QUrl>

namespace serial {

PortName::PortName(const QString &name)
    : m_text(name)
{
    if (name.startsWith(QLatin1String(kGatewayScheme), Qt::CaseInsensitive))
        m_kind = Kind::Gateway;
    else if (name.startsWith(QLatin1String(kSerialServerScheme), Qt::CaseInsensitive))
        m_kind = Kind::SerialServer;
    if (isNetwork())
        readAddress();
}

void PortName::readAddress()
{
    // QUrl knows bracketed IPv6 addresses and rejects stray characters.
    const QUrl url(m_text, QUrl::StrictMode);
    // A gateway's port may be left out; an empty one after a colon may not.
    const bool portOptional = isGateway() && !m_text.endsWith(QLatin1Char(':'));
    const int number = url.port(portOptional ? kModbusTcpPort : -1);
    if (!url.isValid() || url.host().isEmpty() || number <= 0 || !url.path().isEmpty() || !url.userInfo().isEmpty() ||
        url.hasQuery() || url.hasFragment())
        return;
    m_host = url.host();
    m_tcpPort = quint16(number);
}

} // namespace serial

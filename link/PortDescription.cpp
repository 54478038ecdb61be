/*
 * Joins the known parts of an adapter's description with commas and skips the unknown ones, so an
 * adapter with nothing known gives an empty text.
 */
#include "link/PortDescription.h"

#include <QStringList>

namespace serial {

QString adapterText(const AdapterInfo &adapter)
{
    QStringList parts;
    if (!adapter.description.isEmpty())
        parts << adapter.description;
    if (!adapter.manufacturer.isEmpty() && !adapter.description.contains(adapter.manufacturer))
        parts << adapter.manufacturer;
    // Both ids must be known; each is padded to four hex digits, 0x1a becoming 001a.
    if (adapter.vendorId >= 0 && adapter.productId >= 0)
        parts << QStringLiteral("%1:%2")
                     .arg(adapter.vendorId, 4, 16, QLatin1Char('0'))
                     .arg(adapter.productId, 4, 16, QLatin1Char('0'));
    if (!adapter.serialNumber.isEmpty())
        parts << QStringLiteral("serial ") + adapter.serialNumber;
    return parts.join(QStringLiteral(", "));
}

} // namespace serial

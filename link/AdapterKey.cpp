/*
 * Builds the key from the description's own serial number, else from one parsed out of its adapter
 * text, and only then from a name.
 */
#include "link/AdapterKey.h"

#include <QStringList>

namespace serial {

QString serialNumberIn(const QString &adapterText)
{
    static const QString kSerialPart = QStringLiteral("serial ");
    // split() yields one element even for an empty text, so constLast() is valid; "Adapter, serial
    // A12" ends in "serial A12" and gives "A12".
    const QString last = adapterText.split(QStringLiteral(", ")).constLast();
    return last.startsWith(kSerialPart) ? last.mid(kSerialPart.size()).trimmed() : QString();
}

QString adapterKey(const QString &portName, const PortDescription &description)
{
    const QString serialNumber =
        description.serialNumber.isEmpty() ? serialNumberIn(description.adapter) : description.serialNumber;
    if (!serialNumber.isEmpty())
        return QStringLiteral("usb-serial:") + serialNumber;
    return description.byId.isEmpty() ? portName : description.byId;
}

} // namespace serial

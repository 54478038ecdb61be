/*
 * Shows a table as one message box: the text, then the header and rows, one per line with cells
 * two spaces apart.
 */
#include "toolkit/UiServices.h"

namespace tk {

void UiServices::showTable(const QString &caption, const QString &text, const QStringList &header,
                           const QList<QStringList> &rows)
{
    QStringList lines{text};
    // Without rows the header is dropped and the text stands alone.
    if (!rows.isEmpty())
        lines << header.join(QStringLiteral("  "));
    for (const QStringList &row : rows)
        lines << row.join(QStringLiteral("  "));
    messageBox(lines.join(QStringLiteral("\r\n")), caption, Icon::Information, Buttons::Ok);
}

} // namespace tk

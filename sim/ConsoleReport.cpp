/*
 * Turns frames and the curtain's present settings into readable text for standard error.
 */
#include "sim/ConsoleReport.h"

#include "sim/Curtain.h"

QString sim::ConsoleReport::hex(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

void sim::ConsoleReport::describe(const Curtain &curtain, const QString &where)
{
    const LineSettings line = curtain.line();
    // Indexed by the parity code, so only 0, 1 and 2 may reach it.
    const char *parity[] = {"none", "odd", "even"};
    QTextStream(stderr) << "kestra-sim: address " << line.address << ", " << line.baudRate << " baud, parity "
                        << parity[line.parity] << ", " << curtain.beamCount() << " beams" << where << Qt::endl;
}

/*
 * Accepts COM1 or \\.\COM12 in any letter case, returned unchanged without checking that the port
 * exists; COM0 yields an empty string.
 */
#include "cli/PortName.h"

#include <QRegularExpression>

QString PortName::systemDevice(const QString &name)
{
    static const QRegularExpression comPort(QStringLiteral(R"(^(\\\\\.\\)?COM[1-9][0-9]*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return comPort.match(name).hasMatch() ? name : QString();
}

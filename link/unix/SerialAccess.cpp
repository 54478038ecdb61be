#include "link/SerialAdvice.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

SerialAdvice::System SerialAdvice::thisSystem() { return System::Linux; }

// The device node's rights against the user's (and the user's groups').
bool SerialAdvice::userMayOpen(const QString &portName)
{
    const QFileInfo node(portName);
    if (!node.exists())
        return true;
    return ::access(QFile::encodeName(node.absoluteFilePath()).constData(), R_OK | W_OK) == 0;
}

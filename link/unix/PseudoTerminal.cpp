/*
 * Recognises a pseudo-terminal by its node's device number, not its path, and follows links to the
 * node first.
 */
#include "link/PseudoTerminal.h"

#include <QFileInfo>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace serial {

namespace {

// The character devices' major numbers of Unix98 pseudo-terminals' slaves.
constexpr unsigned kFirstPtyMajor = 136;
constexpr unsigned kLastPtyMajor = 143;

} // namespace

bool isPseudoTerminal(const QString &device)
{
    // Empty for a missing node or a dangling link, which then counts as no pseudo-terminal.
    const QString path = QFileInfo(device).canonicalFilePath();
    struct stat status {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return false;
    const unsigned deviceMajor = major(status.st_rdev);
    return deviceMajor >= kFirstPtyMajor && deviceMajor <= kLastPtyMajor;
}

} // namespace serial

#include "link/SerialAdvice.h"

#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

SerialAdvice::System SerialAdvice::thisSystem() { return System::Linux; }

// The device node's rights against the user's (and the user's groups'), and
// the names of its owner and group as the user would type them.
SerialAdvice::NodeRights SerialAdvice::nodeRights(const QString &portName)
{
    NodeRights rights;
    const QFileInfo node(portName);
    if (!node.exists())
        return rights;
    const QByteArray path = QFile::encodeName(node.absoluteFilePath());
    rights.userMayOpen = ::access(path.constData(), R_OK | W_OK) == 0;
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return rights;
    if (const struct passwd *owner = ::getpwuid(st.st_uid))
        rights.owner = QString::fromLocal8Bit(owner->pw_name);
    if (const struct group *group = ::getgrgid(st.st_gid))
        rights.group = QString::fromLocal8Bit(group->gr_name);
    rights.groupMayUse = (st.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP) && st.st_gid != 0;
    return rights;
}

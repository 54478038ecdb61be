#pragma once

#include "files/FileWriteResult.h"

#include <QByteArray>
#include <QString>

// Writes `data` as the whole of the file at `path`, through a temporary
// file that replaces the old one only when every byte is on disk: a full
// disk or a refused folder leaves the old file as it was, and says why.
FileWriteResult saveWholeFile(const QString &path, const QByteArray &data);

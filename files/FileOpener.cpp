/*
 * Hands out the installed opener, or a shared plain one; every install() raises the count, even
 * with nullptr.
 */
#include "files/FileOpener.h"

namespace {

FileOpener *installed = nullptr;
unsigned installCount = 0;

} // namespace

FileOpener &FileOpener::current()
{
    static FileOpener plain;
    return installed ? *installed : plain;
}

void FileOpener::install(FileOpener *opener)
{
    installed = opener;
    ++installCount;
}

unsigned FileOpener::installs() { return installCount; }

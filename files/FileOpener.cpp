/*
 * Hands out one shared plain opener unless an installed one takes its place.
 */
#include "files/FileOpener.h"

namespace {

FileOpener *installed = nullptr;

} // namespace

FileOpener &FileOpener::current()
{
    static FileOpener plain;
    return installed ? *installed : plain;
}

void FileOpener::install(FileOpener *opener) { installed = opener; }

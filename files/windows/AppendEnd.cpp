/*
 * Seeks to the file's present end; false if that fails.
 */
#include "files/AppendEnd.h"

bool moveToAppendEnd(QFile &file) { return file.seek(file.size()); }

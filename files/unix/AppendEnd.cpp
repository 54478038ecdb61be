#include "files/AppendEnd.h"

// The file is open with O_APPEND: every write goes to the end.
bool moveToAppendEnd(QFile &) { return true; }

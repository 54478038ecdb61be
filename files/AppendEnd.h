#pragma once

#include <QFile>

// A file kept open for appending must take each write at its end, where
// another program (a second KESTRA, kestra-cli) may have appended meanwhile.
// Linux appends at the end by itself (O_APPEND); Windows writes at the
// file's position, which is moved to the end first. False when that fails.
bool moveToAppendEnd(QFile &file);

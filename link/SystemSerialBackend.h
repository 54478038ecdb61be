#pragma once

#include "link/SerialBackend.h"

#include <memory>

namespace serial {

// The system's own serial line: QSerialPort on Unix, the Win32 serial
// functions on Windows.
std::unique_ptr<SerialBackend> makeSystemSerialBackend();

} // namespace serial

#pragma once

#include <functional>

// Ctrl-C, and the system's other ways of asking a terminal program to end,
// as a call in the program's event loop: a command then ends what it runs,
// leaving the curtain as the window would leave it, instead of being cut
// off in the middle of an operation.
namespace InterruptSignal {

// From now on calls `onInterrupt` on the application object's thread, in
// its event loop, once for every request to end. Needs the application
// object.
void install(std::function<void()> onInterrupt);

} // namespace InterruptSignal

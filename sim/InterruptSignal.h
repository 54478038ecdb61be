#pragma once

#include <functional>

namespace sim {

// Ctrl-C and kill (on Windows Ctrl-C, Ctrl-Break and a closed console) as a
// call in the event loop: kestra-sim then ends its event loop normally and
// removes what it made (the link to its pseudo-terminal).
namespace InterruptSignal {

// From now on calls `onInterrupt` on the application object's thread, in
// its event loop. Needs the application object.
void install(std::function<void()> onInterrupt);

} // namespace InterruptSignal

} // namespace sim

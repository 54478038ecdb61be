#pragma once

// One tick of the transaction engine every 8 ms. The engine's counts were
// tuned for about 128 ticks a second (two window timers, each clamped to the
// system tick of about 64 Hz): ten quiet ticks must outlast the gaps a
// USB-serial adapter leaves inside one reply, and a poll slot (31 ticks) must
// outlast the longest reply at 9600 baud. A literal 1 ms tick would split
// replies and resend requests before their replies finish.
constexpr int kTickIntervalMs = 8;

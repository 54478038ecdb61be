#pragma once

namespace engine {

// How a verified write ended, for a caller that acts on it rather than on
// the box that showed it (kestra-cli's exit codes). A write the reply
// time-out ended has no outcome: the time-out ended the operation.
enum class WriteOutcome {
    Verified,        // read back as sent
    ReadBackDiffers, // acknowledged, but the curtain reports other values
    Refused,         // answered with an exception: nothing was written
    NotSent,         // the port did not open
};

} // namespace engine

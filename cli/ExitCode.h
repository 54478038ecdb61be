#pragma once

// What kestra-cli tells the script that ran it.
enum ExitCode : int {
    kExitDone = 0,
    kExitUsage = 1,       // bad arguments or an unreadable input file (too large, no parameters in it)
    kExitNoAnswer = 2,    // no answer, a port that does not open, a file not written
    kExitNotVerified = 3, // the read-back differs from what was written
    kExitRefused = 4,     // refused: a beam-count mismatch, wrong entries in a file, the line busy
    kExitDifferent = 5,   // diff: the curtain's parameters differ from the file's
};

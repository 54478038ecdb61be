#pragma once

#include <QtGlobal>

namespace sim {

// How often a fault strikes: on every n-th reply (0 = never by count) and/or
// with a probability drawn from the plan's seeded generator.
struct FaultRate {
    int everyNth = 0;
    double probability = 0.0;

    bool enabled() const { return everyNth > 0 || probability > 0.0; }
};

// The faults the simulated curtain can be told to show. Every knob is off by
// default; a test or the kestra-sim options switch on the ones it needs.
struct FaultPlan {
    quint32 seed = 1; // for the probabilities and the line's random faults

    FaultRate drop;             // the request is executed, the reply is lost
    FaultRate corruptCrc;       // the reply's CRC is damaged
    FaultRate wrongAddress;     // the reply carries another address
    int wrongAddressValue = -1; // -1: the curtain's own address + 1
    FaultRate exception;        // the request is refused with an exception
    int exceptionCode = 4;

    int extraDelayMs = 0; // added to the response delay
    int chunkBytes = 0;   // > 0: the reply is sent in chunks of this size
    int chunkGapMs = 0;   // quiet time between two chunks

    bool silent = false; // the curtain hears nothing and says nothing

    // The line between master and curtain (LineModel carries them out).
    int adapterLatencyMs = 0;  // 1..255: received bytes are held and handed to the master in one chunk
                               // every this many ms (a USB adapter's latency timer; FTDI default 16)
    bool echo = false;         // RS-485 local echo: every request comes back to the master (whole,
                               // paced at the line's rate) before the reply
    double bitErrorRate = 0.0; // each byte on the line, both ways, has one random bit flipped with
                               // this probability (seeded)
    int noiseBurstEvery = 0;   // a burst of random bytes (3 to 20, seeded) on the line after every
                               // n-th reply
    int duplicateEvery = 0;    // every n-th reply is sent twice, the copy 5 to 20 ms after the first
    int lateReplyEvery = 0;    // every n-th reply comes lateReplyMs late (after the master's reply window)
    int lateReplyMs = 0;

    int flipRegister = -1;     // a register whose read replies are altered
    quint16 flipMask = 0x0001; // XORed into that register in read replies

    bool refuseWrites = false;  // every holding-register write gets exception 04
    int alterRegister = -1;     // a holding register stored wrongly when written
    quint16 alterMask = 0x0001; // XORed into the value before it is stored
};

} // namespace sim

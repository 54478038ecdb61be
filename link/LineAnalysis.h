#pragma once

#include "link/ReplyJudgement.h"

#include <optional>
#include <vector>

namespace modbus {

// One request and what came back for it, as the line check recorded it on
// the port's line clock (µs).
struct TimedExchange {
    struct Chunk {
        long long atUs = 0;
        int bytes = 0;
    };
    long long writtenUs = 0;    // the request was handed to the port
    long long requestEndUs = 0; // its last byte left the wire, by the baud rate (written, on a network)
    int requestBytes = 0;
    int replyBytes = 0;            // the length a whole answer has (5 + 2n for a read of n registers)
    std::vector<Chunk> chunks;     // every chunk from the request's end to the next request
    std::vector<Verdict> verdicts; // every frame judged, in order
    bool echo = false;             // the request's own bytes came back ahead of its reply
    bool missed = false;           // the reply window closed with no answer
};

// The line the exchanges ran on.
struct LineUnderTest {
    bool network = false; // a network serial server or a gateway: only round trips count
    bool noWire = false;  // a pseudo-terminal: a request is there as soon as it is written
    int baudRate = 0;
    int bitsPerCharacter = 11;
};

// The errors of a line check by kind, one count a frame or missed reply.
struct LineErrors {
    int crc = 0;
    int address = 0;
    int length = 0;
    int mismatch = 0;
    int timeout = 0;
    int exception = 0;

    int total() const { return crc + address + length + mismatch + timeout + exception; }
};

// What a line check found.
struct LineReport {
    bool network = false;
    int exchanges = 0;
    int answered = 0;
    // From the request's end on the wire (its writing, on a network) to the
    // first byte of its answer reaching the program, in ms; none when
    // nothing was answered.
    std::optional<double> replyMinMs, replyMedianMs, replyP99Ms;
    std::vector<double> replyTimesMs; // every answered exchange's, in order
    // On a line that takes no time for a request (a pseudo-terminal, or one
    // whose replies began before their request could have left the wire)
    // the reply times count from the writing.
    bool fromWriting = false;
    // The period at which the adapter hands received bytes over in chunks
    // (its latency timer); none where bytes come as the line carries them.
    std::optional<double> adapterLatencyMs;
    double medianChunkBytes = 0;
    bool echo = false;
    // The character time the replies came at, against the baud rate's.
    std::optional<double> charTimeUs;
    double expectedCharTimeUs = 0;
    LineErrors errors;
    // The share of bytes damaged on the line, estimated from the replies
    // that failed their CRC against their lengths.
    double byteErrorRate = 0;

    double rate(int count) const { return exchanges > 0 ? double(count) / exchanges : 0.0; }
};

// Gaps inside a reply longer than this are an adapter holding bytes back:
// a serial driver without a latency timer hands bytes over within a
// character or two.
constexpr double kLatencyFloorMs = 2.5;

// Analyses the recorded exchanges of a line check.
LineReport analyseLine(const LineUnderTest &line, const std::vector<TimedExchange> &exchanges);

} // namespace modbus

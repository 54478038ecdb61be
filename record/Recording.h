#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace record {

// A recording of the line: what the curtain was (the header) and every
// block that went out and every chunk that came in, with its time. The file
// layout is in docs/recording-format.md; RecordingWriter writes it and
// RecordingReader reads it.

// The first eight bytes of every recording. The CR LF and the Ctrl-Z catch a
// file that went through a text-mode transfer.
inline constexpr char kMagic[8] = {'K', 'R', 'E', 'C', '\r', '\n', '\x1a', '\n'};
inline constexpr std::uint16_t kFormatVersion = 1;

// One register block as the curtain reported it at connect.
struct HeaderBlock {
    std::uint16_t start = 0;
    std::vector<std::uint16_t> values;
};

struct RecordingHeader {
    QString programVersion;
    std::int64_t startedMs = 0; // wall clock at the first record, ms since the epoch (UTC)
    QString portName;
    std::uint32_t baudRate = 0;
    char parity = 'n'; // 'n', 'o', 'e'
    std::uint8_t address = 0;
    std::vector<HeaderBlock> blocks;

    const HeaderBlock *block(std::uint16_t start) const;
};

enum class Direction : std::uint8_t {
    End = 0,      // the recording was ended on purpose; the byte says why
    Sent = 1,     // a block written to the line
    Received = 2, // a chunk taken off the line
};

// Why a recording was ended, as its end record says.
enum class EndReason : std::uint8_t { Stopped = 0, SizeLimit = 1, TimeLimit = 2 };

struct Record {
    std::uint32_t offsetMs = 0; // since the header's start
    Direction direction = Direction::Sent;
    QByteArray bytes;
};

} // namespace record

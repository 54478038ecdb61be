#pragma once

#include "link/LineAnalysis.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace modbus {

// What a line check recommends for the line it measured.
struct LineRecommendation {
    bool fastPace = false;
    // How long a probe of the search waits after its request has left for
    // the first byte of the answer to reach the program.
    int probeWindowMs = 0;
};

// Errors on fewer than this share of the exchanges: the line is clean.
constexpr double kCleanLineErrorRate = 0.01;

// Fast where the line was clean (and answered); the probe window a quarter
// above the slowest replies but one in a hundred, and 2 ms more for the
// scheduling of the program.
LineRecommendation recommendFor(const LineReport &report, int defaultProbeWindowMs);

// Where the check ran, for the advice's words.
struct AdviceContext {
    QString device;           // "/dev/ttyUSB0", "COM3", "tcp://..."
    bool windows = false;     // the driver's settings, not /sys
    int replyTimeoutMs = 0;   // what an operation waits before it gives up
    int probeWindowNowMs = 0; // what the search allows today
};

// Picks the words of an advice text, its number places (%1) not yet
// filled: kestra-cli's English, or the window's language.
using AdviceWords = std::function<QString(const char *english, const char *chinese)>;
QString englishWords(const char *english, const char *chinese);

// The advice in words a service engineer acts on, the most pressing first.
QStringList adviseOn(const LineReport &report, const LineRecommendation &recommended, const AdviceContext &context,
                     const AdviceWords &words = englishWords);

} // namespace modbus

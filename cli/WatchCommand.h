#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class CliSession;

// kestra-cli watch: sampling as the measurement page runs it, one CSV line
// per sample on standard output, then the sampling stopped on the curtain.
// A sample is complete when the live Block4100 read that follows each
// Block4000 read has been stored and the page refreshed.
class WatchCommand {
public:
    // Where the samples come from when it is not a curtain now: the time
    // each line is stamped with, the end of what there is to watch, and
    // what to do once the curtain is connected, before the sampling.
    struct Source {
        std::function<QDateTime()> now;
        std::function<bool()> ended;
        std::function<void()> connected;
    };

    // An exit code; `printed` (when given) is told how many samples were
    // printed.
    static int run(CliSession &session, const Source &source = {}, int *printed = nullptr);

    // The fields printed when none are named: the fourteen values a curtain
    // can show on its own display.
    static QStringList defaultFields();

private:
    static QString header(const QStringList &fields, bool beams);
    static QString row(CliSession &session, const QDateTime &at, const QStringList &fields, bool beams);
    static QString beamText(CliSession &session);
    static bool followAdapter(CliSession &session, const std::function<bool()> &over, int limitMs);
};

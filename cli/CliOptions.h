#pragma once

#include "toolkit/Translation.h"

#include <optional>

#include <QString>
#include <QStringList>

// The command line of kestra-cli: one command, its arguments and options.
// parse() checks everything it can without a curtain: a bad value, an
// option the command does not take, a missing argument.
struct CliOptions {
    // Serial settings as the connection panel takes them; 0 or -1: as
    // ComSet.ini says (the window's defaults when there is none).
    struct Line {
        int address = 0;      // 1..247
        int baudRate = 0;     // 9600, 19200, 38400
        int parityIndex = -1; // 0 none, 1 odd, 2 even
    };

    QString command;
    QStringList arguments;
    bool help = false;

    QString port; // empty: the first port listed
    QString home; // holds Setting/; empty: the program's folder
    Line line;    // the settings to reach the curtain at
    Line newLine; // set-comm: where to move it
    bool json = false;
    bool csv = false;     // registers --csv
    QStringList settings; // params --set NAME=VALUE, in order
    bool all = false;     // find --all: every curtain on the line
    bool verbose = false;
    bool download = false;
    bool apply = false; // doctor --apply: keep the recommended pace and probe window for the adapter
    bool beams = false;
    QStringList fields;
    bool followAdapter = false; // watch: reconnect where the adapter comes back
    int count = 0;              // watch: lines to print, 0: no limit
    double durationS = 0;       // watch: seconds, 0: no limit
    int tickMs = 0;             // 0: the engine's own tick
    QString recordFile;         // watch --record: the recording to write
    qint64 recordMaxBytes = 0;  // 0: the recording's default limit
    qint64 recordMaxMs = 0;     // 0: no time limit
    QString picturePath;        // replay --picture: the beam history as a PNG file
    QString objectsPath;        // replay, watch --objects: the objects as CSV; "-" standard output
    int objectMinBeams = 1;     // --min-beams: blocked beams that make an object
    int objectGapSamples = 1;   // --min-gap: samples without an object that part two
    qint64 objectGapMs = 0;     // --min-gap 200ms: or a time
    // --live-refresh: fast or standard for this run; unset, fast (nobody
    // watches a script's line at a person's pace).
    std::optional<bool> fastLiveRefresh;
    // --lang: the language of what is printed for a person; unset, the
    // window's remembered choice, else the system's. Never remembered here.
    std::optional<tk::Language> language;

    // Fills `options` from argv (without the program name). False with a
    // message for the user when the command line is not acceptable.
    static bool parse(const QStringList &args, CliOptions *options, QString *error);

    // The overview (no command) or the help of one command.
    static QString usage(const QString &command = QString());
    // What a command line that did not parse gets on standard error: the
    // reason (with the name it most likely meant) and where the help is, in
    // two lines.
    static QString usageError(const QString &command, const QString &error);
    static QStringList commands();
};

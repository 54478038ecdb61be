#pragma once

#include <QString>
#include <QStringList>

class CliSession;

// kestra-cli watch: sampling as the measurement page runs it, one CSV line
// per sample on standard output, then the sampling stopped on the curtain.
// A sample is complete when the live Block4100 read that follows each
// Block4000 read has been stored and the page refreshed.
class WatchCommand {
public:
    static int run(CliSession &session);

    // The fields printed when none are named: the fourteen values a curtain
    // can show on its own display.
    static QStringList defaultFields();

private:
    static QString header(const QStringList &fields, bool beams);
    static QString row(CliSession &session, const QStringList &fields, bool beams);
    static QString beamText(CliSession &session);
};

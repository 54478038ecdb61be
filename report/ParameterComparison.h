#pragma once

#include <QList>
#include <QString>

struct SharedState;
class ParameterIni;

// The curtain's Block3000 set against a parameter file, register by
// register, each difference named as the pages name it: the page, the
// field, and both values as the page would show them. The mask registers
// are told as beams. The beam counts are checked first: a file from a
// curtain with another number of beams is not compared, as it is not
// imported.
struct ParameterComparison {
    struct Difference {
        int reg;       // the register; for a run of beams, the one holding its first beam
        QString page;  // the page's tab text; empty for bits no page shows
        QString field; // the label beside the field on the page
        QString curtain;
        QString file;
    };

    int curtainBeams = 0;
    int fileBeams = 0;
    QList<Difference> differences; // in register order

    bool beamCountsMatch() const { return curtainBeams == fileBeams; }
    bool equal() const { return beamCountsMatch() && differences.isEmpty(); }

    // `curtain` holds the images as last read from the curtain.
    static ParameterComparison compare(const SharedState &curtain, const ParameterIni &file);

    // The import's own refusal of a file with another beam count.
    static QString mismatchText();
    static QString mismatchCaption();
};

#pragma once

#include <QList>
#include <QString>

#include <vector>

class QDateTime;
struct SharedState;

namespace modbus {
struct LineReport;
struct LineRecommendation;
struct AdviceContext;
} // namespace modbus

// The line a report was made over, as the connection panel showed it.
struct ReportLine {
    QString port;
    int baudRate = 0;
    QString parity;
    int address = 0;
};

// The content of a configuration report, as data: what the PDF lays out.
// Every value is the text a page shows, under the label beside it there.
struct ConfigurationReport {
    struct Row {
        QString label;
        QString value;
    };
    struct Section {
        QString title;
        QList<Row> rows;
    };

    QString title;
    QList<Row> header;       // when it was made, by which program, over which line
    QList<Section> sections; // the modules, the four configuration pages, the diagnostics

    QString maskTitle;
    int beamCount = 0;        // beams of the curtain; the picture shows the others absent
    std::vector<bool> masked; // the mask of all 480 beams, beam 1 first
    QString maskedSummary;    // "屏蔽光束：12 / 480"
    QString maskedBeamsLabel;
    QString maskedRanges; // "1–12, 37"; the text for none when nothing is masked

    QString signatureTitle;
    QStringList signatureLabels;

    // The report of the curtain connected over `line`, from its images as
    // they stand: made right after a read of everything.
    static ConfigurationReport build(const SharedState &images, const ReportLine &line, const QDateTime &madeAt);
    // Adds the section of a line check run on the curtain before the
    // report: its figures and its advice.
    void addLineCheck(const modbus::LineReport &check, const modbus::LineRecommendation &recommended,
                      const modbus::AdviceContext &context, int baudRate);
};

#pragma once

#include "pages/measurement/MeasurementNames.h"

#include "model/SharedState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class MeasurementFormat;
namespace tk {
class Dialog;
}

// What the measurement page shows, kept apart from its controls: the page
// derives these from the register images and then pushes them all into the
// controls at once. Texts start empty and counts at 0.
struct MeasurementFields {
    QString workState;
    QString scanMode;
    QString beamSpacing;
    int blockedCount = 0;
    int clearCount = 0;
    int maskedCount = 0;
    int totalCount = 0;
    int cursorPosition = 0;

    QString name1, name2;
    QString value1, value2;
    QString max1, min1, max2, min2;
    std::array<QString, MeasurementNames::kValueCount> values;
    int ao1Peak = 0;
    int ao2Peak = 0;

    // Every field from a set of register images, as the page shows them: the
    // status, the beam counts, the values, their running extremes (carried
    // on in `extremes`) and the displayed measurements' names. A scan mode
    // or a measurement code the page does not know keeps what it showed.
    void take(const SharedState &images, MeasExtremesType &extremes);

    // Writes every field into its control of the page. Whatever was typed
    // into the (editable) measurement boxes is overwritten.
    void pushInto(tk::Dialog &page) const;

    // The text shown for a field named as kestra-cli names it: a measurement
    // name (FBB ... O3LBB), AO1Peak, AO2Peak, blocked, clear, masked or
    // total. Nothing for another name.
    std::optional<QString> shown(const QString &field) const;
    // Those names, in that order: every field shown() knows.
    static QStringList names();

private:
    void showStatus(const SharedState &images);
    void showCounts(const SharedState &images);
    void showValues(const SharedState &images, const MeasurementFormat &format);
    void showExtremes(const SharedState &images, MeasExtremesType &extremes, const MeasurementFormat &format);
    void showNames(const SharedState &images);
};

/*
 * Maps channel numbers to the texts, names and unit of the measurement page's values. textsOf()
 * and name() share the channel constants, so an index means the same value in both.
 */
#include "monitor/TrendChannels.h"

#include "monitor/TrendTexts.h"
#include "pages/measurement/MeasurementFields.h"
#include "toolkit/Translation.h"

namespace monitor::TrendChannels {

Texts textsOf(const MeasurementFields &fields)
{
    Texts texts;
    texts[kDisplay1] = fields.value1;
    texts[kDisplay2] = fields.value2;
    texts[kBlocked] = QString::number(fields.blockedCount);
    for (int k = 0; k < MeasurementNames::kValueCount; ++k)
        texts[kFirstValue + k] = fields.values[k];
    return texts;
}

QString name(int channel, const MeasurementFields &fields)
{
    // Joins the channel's own name with the one the page shows, or gives the former alone when the
    // page shows none.
    const auto named = [](const char *what, const QString &shows) {
        return shows.isEmpty() ? tk::tr(what)
                               : QString::fromUtf8(TrendTexts::kDisplayNamed).arg(tk::tr(what), tk::tr(shows));
    };
    switch (channel) {
    case kDisplay1: return named(TrendTexts::kDisplay1, fields.name1);
    case kDisplay2: return named(TrendTexts::kDisplay2, fields.name2);
    case kBlocked: return tk::tr(TrendTexts::kBlocked);
    // Codes start at 1, so channel 3 asks for code 1; a code without a name gives an empty string.
    default: return MeasurementNames::name(channel - kFirstValue + 1).value_or(QString());
    }
}

QString unit(int) { return tk::tr(TrendTexts::kUnit); }

} // namespace monitor::TrendChannels

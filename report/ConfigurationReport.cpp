/*
 * Builds the configuration report as plain data from the register images. build() fills the
 * header, has PageRenderer produce the texts of the fields PageFields lists for each page, then
 * reads the beam mask straight from Block3000 and adds the signature labels. addLineCheck() is a
 * separate, later step that appends one more section to a built report.
 */
#include "report/ConfigurationReport.h"

#include "KestraVersion.h"
#include "model/SharedState.h"
#include "monitor/LineCheckFigures.h"
#include "monitor/LineCheckTexts.h"
#include "pages/measurement/BeamSet.h"
#include "report/BeamRanges.h"
#include "report/PageFields.h"
#include "report/PageRenderer.h"
#include "report/ReportTexts.h"

#include <QDateTime>

using namespace ReportTexts;

namespace {

// The pages in the report, in its order: the modules first, as the
// acceptance papers name them.
const char *const kSections[] = {"version", "system", "analog", "discrete", "comm", "diagnostics"};

QList<ConfigurationReport::Row> headerRows(const ReportLine &line, const QDateTime &madeAt)
{
    return {
        {text(MadeAt), madeAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {text(Program), QStringLiteral("KESTRA " KESTRA_VERSION)},
        {text(Port), line.port},
        {text(BaudRate), QString::number(line.baudRate)},
        {text(Parity), line.parity},
        {text(Address), QString::number(line.address)},
    };
}

} // namespace

ConfigurationReport ConfigurationReport::build(const SharedState &st, const ReportLine &line, const QDateTime &madeAt)
{
    ConfigurationReport report;
    report.title = text(Title);
    report.header = headerRows(line, madeAt);

    PageRenderer renderer;
    renderer.setImages(st);
    // The names must be those PageFields gives its sections, because section() answers an unknown
    // one with its first section, the measurements.
    for (const char *name : kSections) {
        const PageSection &page = PageFields::section(QLatin1String(name));
        const QStringList values = renderer.values(page);
        Section section{page.title, {}};
        if (page.name == QLatin1String("version"))
            section.title = text(Modules);
        // Values pair with fields by position; value(k) gives an empty text should the list be
        // shorter.
        for (int k = 0; k < page.fields.size(); ++k)
            section.rows.append({page.fields[k].label, values.value(k)});
        report.sections.append(section);
    }

    report.maskTitle = text(Mask);
    // Capped at kBeams because the count serves below as an end offset into masked, which has
    // kBeams entries; the max with 0 there covers a negative count.
    report.beamCount = std::min(st.ChannelCount, BeamSet::kBeams);
    const BeamSet mask(&st.Block3000.DeviceImage[Block3000Range::MaskFirst]);
    // Full width whatever the curtain's size: with 96 beams, a mask bit at index 100 is kept here,
    // while present ends at index 95 and leaves it out of the ranges.
    report.masked.resize(BeamSet::kBeams);
    for (int beam = 0; beam < BeamSet::kBeams; ++beam)
        report.masked[std::size_t(beam)] = mask.has(beam);
    // Masked beams beyond the curtain's count have no cell on the page, and
    // none is counted here either.
    std::vector<bool> present(report.masked.begin(), report.masked.begin() + std::max(report.beamCount, 0));
    report.maskedSummary = text(MaskedCount).arg(mask.count(std::max(report.beamCount, 0))).arg(report.beamCount);
    report.maskedBeamsLabel = text(MaskedBeams);
    report.maskedRanges = BeamRanges::text(BeamRanges::of(present));
    if (report.maskedRanges.isEmpty())
        report.maskedRanges = text(NoMaskedBeams);

    report.signatureTitle = text(Signature);
    report.signatureLabels = {text(Commissioner), text(Acceptor), text(SignedOn)};
    return report;
}

void ConfigurationReport::addLineCheck(const modbus::LineReport &check, const modbus::LineRecommendation &recommended,
                                       const modbus::AdviceContext &context, int baudRate)
{
    Section section{QString::fromUtf8(LineCheckTexts::kTitle), {}};
    for (const auto &[name, value] : lineCheckFigures(check, recommended, baudRate))
        section.rows.append({name, value});
    const QString advice = QString::fromUtf8(LineCheckTexts::kAdvice);
    // Each piece of advice becomes a row of its own under the same label; without advice the
    // section holds just the figures.
    for (const QString &text : lineCheckAdvice(check, recommended, context))
        section.rows.append({advice, text});
    sections.append(section);
}

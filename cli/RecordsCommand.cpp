/*
 * Writes the configuration report as a PDF, or compares the curtain's parameters with a file. Both
 * check the path first, connect to fill the register images, work from those images, and leave a
 * line in the curtain's log. Results go to standard output and failures to standard error, so that
 * a script can keep them apart.
 */
#include "cli/RecordsCommand.h"

#include "cli/BlocksShown.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/JsonOutput.h"
#include "paramfile/ParameterIni.h"
#include "report/ComparisonFormat.h"
#include "report/ConfigurationReport.h"
#include "report/ParameterComparison.h"
#include "report/RecordLines.h"
#include "report/pdf/ReportPdf.h"
#include "toolkit/Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTextStream>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

QString fileArgument(CliSession &session) { return QFileInfo(session.options().arguments.value(0)).absoluteFilePath(); }

} // namespace

int RecordsCommand::report(CliSession &session)
{
    const QString path = fileArgument(session);
    // Only the folder is required; it is checked before the curtain is asked for anything.
    if (!QFileInfo(path).absoluteDir().exists()) {
        err() << "kestra-cli: " << path << ": the folder does not exist" << Qt::endl;
        return kExitUsage;
    }
    if (const int code = session.connectCurtain(BlocksShown::ofReport()); code != kExitDone)
        return code;
    // Built from the images that connecting has just read, so it must come after connectCurtain().
    const FileWriteResult result = ReportPdf::write(
        ConfigurationReport::build(session.st(), session.reportLine(), QDateTime::currentDateTime()), path);
    if (!result) {
        err() << "kestra-cli: " << path << ": not written: " << tk::tr(result.causeText()) << " (" << result.detail()
              << ")" << Qt::endl;
        return kExitNoAnswer;
    }
    // Logged only after the write succeeded, so the log names no report that failed.
    session.curtain().log().LogLine(RecordLines::reportWritten(path));
    QTextStream(stdout) << "wrote " << path << Qt::endl;
    return kExitDone;
}

int RecordsCommand::diff(CliSession &session)
{
    const QString path = fileArgument(session);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        err() << "kestra-cli: " << path << ": no such file or not readable" << Qt::endl;
        return kExitUsage;
    }
    if (const int code = session.connectCurtain(BlocksShown::ofParameters()); code != kExitDone)
        return code;
    // The images are one side and the file the other; nothing is written to either.
    const ParameterComparison comparison = ParameterComparison::compare(session.st(), ParameterIni(path));
    const bool json = session.options().json;
    QTextStream out(stdout);
    // Logged before the beam counts are looked at, so a comparison that ends in the mismatch is
    // recorded as well.
    session.curtain().log().LogLine(RecordLines::compared(path, comparison));
    // With different beam counts the command ends as refused. The comparison is still printed, in
    // full as JSON or as the beam count line in text, so standard output is not left empty.
    if (!comparison.beamCountsMatch()) {
        session.ui().messageBox(ParameterComparison::mismatchText(), ParameterComparison::mismatchCaption(),
                                tk::Icon::Error, tk::Buttons::Ok);
        if (json)
            JsonOutput::print(out, ComparisonFormat::json(comparison));
        else
            out << tk::tr(ComparisonFormat::beamCountLine(comparison)) << Qt::endl;
        return kExitRefused;
    }
    if (json)
        JsonOutput::print(out, ComparisonFormat::json(comparison));
    else
        out << ComparisonFormat::text(comparison);
    // A script can tell the result from the exit code alone: equal and different each have their
    // own, apart from the refusal above.
    return comparison.equal() ? kExitDone : kExitDifferent;
}

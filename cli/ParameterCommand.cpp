/*
 * Saves the curtain's parameters to a file, or imports a file and, when asked, writes it to the
 * curtain. Both check the path before connecting, then drive the curtain's own ParameterFile
 * through the session and turn its result into an exit code. What the session's ui holds when
 * ParameterFile is called matters, so it is set just before.
 */
#include "cli/ParameterCommand.h"

#include "cli/BlocksShown.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "engine/OperationOutcome.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Made absolute against the current folder; with no argument the path given to QFileInfo is empty.
QString fileArgument(CliSession &session) { return QFileInfo(session.options().arguments.value(0)).absoluteFilePath(); }

} // namespace

int ParameterCommand::save(CliSession &session)
{
    const QString path = fileArgument(session);
    // Checked first, so that a mistyped folder is reported without connecting to the curtain. Only
    // the folder has to exist, not the file.
    if (!QFileInfo(path).absoluteDir().exists()) {
        err() << "kestra-cli: " << path << ": the folder does not exist" << Qt::endl;
        return kExitUsage;
    }
    if (const int code = session.connectCurtain(BlocksShown::ofParameters()); code != kExitDone)
        return code;
    ParameterFile &file = session.curtain().parameterFile();
    file.setPath(path);
    // The save's warning box only reminds what is saved: the command did
    // what it was asked.
    session.ui().warningsRemind = true;
    // The flag is on for this one call and is cleared before the result is looked at, so that
    // every way out leaves it off.
    const ParameterFile::Save saved = file.onSave();
    session.ui().warningsRemind = false;
    // A failed write has been said in its box, with the cause.
    if (saved != ParameterFile::Save::Saved)
        return kExitNoAnswer;
    QTextStream(stdout) << "saved " << path << Qt::endl;
    return kExitDone;
}

int ParameterCommand::load(CliSession &session)
{
    const QString path = fileArgument(session);
    if (!QFileInfo(path).isFile() || !QFileInfo(path).isReadable()) {
        err() << "kestra-cli: " << path << ": no such file or not readable" << Qt::endl;
        return kExitUsage;
    }
    if (const int code = session.connectCurtain(); code != kExitDone)
        return code;
    const bool download = session.options().download;
    // The choice between importing only and downloading is set before onImport() runs, as there is
    // no one at a dialog to make it.
    session.ui().modalResult = download ? LoadParameter::kImportAndDownload : LoadParameter::kOnlyImport;
    ParameterFile &file = session.curtain().parameterFile();
    file.setPath(path);
    // Counted before the import, so that errorShown() below can be asked about the boxes from here
    // on, not those of connecting.
    const std::size_t before = session.ui().boxes().size();
    // The refusals' boxes have named the file and the entries already.
    switch (file.onImport()) {
    case ParameterFile::Import::Unreadable: return kExitUsage;
    case ParameterFile::Import::Invalid:
    case ParameterFile::Import::BeamMismatch:
    case ParameterFile::Import::LineBusy: // another operation held the line; its box said which
    case ParameterFile::Import::NotConnected: return kExitRefused;
    // An import can succeed and still have shown an error; the exit code then says refused.
    case ParameterFile::Import::Imported: return session.ui().errorShown(before) ? kExitRefused : kExitDone;
    // Only a download that has started goes on to the wait below.
    case ParameterFile::Import::Downloading: break;
    }

    // An empty result means the wait ended without the operation's outcome; an outcome without a
    // write result, handled next, means the read-back is missing.
    const std::optional<engine::OperationOutcome> ended = session.runUntilEnded(engine::Op::WriteAll, 120000);
    if (!ended) {
        err() << "kestra-cli: interrupted; the download may be incomplete" << Qt::endl;
        return kExitNoAnswer;
    }
    // Only what was read back is said of the curtain.
    const std::optional<engine::WriteOutcome> outcome = ended->write;
    if (!outcome) {
        err() << "kestra-cli: the parameters could not be read back; whether the curtain took them is not known"
              << Qt::endl;
        return kExitNoAnswer;
    }
    switch (*outcome) {
    case engine::WriteOutcome::Verified: return kExitDone;
    case engine::WriteOutcome::ReadBackDiffers:
        err() << "kestra-cli: the read-back differs from the file: the curtain did not take the parameters; it keeps "
                 "the values it reports"
              << Qt::endl;
        return kExitNotVerified;
    case engine::WriteOutcome::Refused:
        err() << "kestra-cli: the curtain refused the parameters; nothing was written" << Qt::endl;
        return kExitNoAnswer;
    // Leaves the switch for the message at the end, which also keeps a return on every path.
    case engine::WriteOutcome::NotSent: break;
    }
    err() << "kestra-cli: the port did not open; nothing was sent" << Qt::endl;
    return kExitNoAnswer;
}

/*
 * Changes the curtain's address, baud rate and parity through the communication page, then waits
 * for the write and prints the settings the session holds afterwards.
 */
#include "cli/SetCommCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "engine/OperationOutcome.h"
#include "pages/config/_5CommConfig.h"
#include "setting/ComSetFile.h"

#include <QTextStream>

namespace {

constexpr int kCommPage = 4;

// The place in ComSetFile's table, which is what the page takes instead of the rate; -1 for a rate
// not among the three.
int baudIndex(int baudRate)
{
    for (int k = 0; k < 3; ++k)
        if (ComSetFile::kBaudRates[k] == baudRate)
            return k;
    return -1;
}

} // namespace

int SetCommCommand::run(CliSession &session)
{
    if (const int code = session.connectCurtain(); code != kExitDone)
        return code;
    PageSet &pages = session.curtain().pages();
    pages.show(kCommPage);
    const CliOptions::Line &target = session.options().newLine;
    // What is not named stays as the curtain reported it.
    const auto named = [](int value, int unset) { return value == unset ? std::nullopt : std::optional<int>(value); };
    // With only a baud rate named, address 0 and parity -1 count as unset and go in as nullopt.
    pages.page5().writeSettings(named(target.address, 0),
                                target.baudRate > 0 ? std::optional<int>(baudIndex(target.baudRate)) : std::nullopt,
                                named(target.parityIndex, -1));
    // The flag shows whether the page started a write; without one there would be no outcome to
    // wait for.
    if (!session.st().busyCommWrite)
        return kExitRefused;
    const std::optional<engine::OperationOutcome> ended = session.runUntilEnded(engine::Op::CommWrite, 60000);
    const std::optional<engine::WriteOutcome> outcome = ended ? ended->write : std::nullopt;
    if (outcome == engine::WriteOutcome::Verified) {
        static const char *parity[] = {"none", "odd", "even"};
        // The index is bounded to 0 to 2 to stay inside the array of names.
        QTextStream(stdout) << "address " << session.address() << ", " << session.baudRate() << " baud, parity "
                            << parity[qBound(0, session.parityIndex(), 2)] << " (ComSet.ini updated)" << Qt::endl;
        return kExitDone;
    }
    if (outcome == engine::WriteOutcome::ReadBackDiffers)
        return kExitNotVerified;
    // Covers an interrupted wait, a missing read-back and the remaining write outcomes.
    return kExitNoAnswer;
}

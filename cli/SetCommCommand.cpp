#include "cli/SetCommCommand.h"

#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "engine/WriteOutcome.h"
#include "pages/config/_5CommConfig.h"
#include "setting/ComSetFile.h"

#include <QTextStream>

namespace {

constexpr int kCommPage = 4;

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
    if (const int code = session.connect(); code != kExitDone)
        return code;
    using P = pages::_5CommConfig;
    session.showPage(kCommPage);
    P &page = session.dlg().page5();
    const CliOptions::Line &target = session.options().newLine;
    // Typed and chosen on the page as a user would; what is not named stays
    // as the curtain reported it.
    if (target.address > 0)
        page.userEdit(P::IDC_ADDRESS, QString::number(target.address));
    if (target.baudRate > 0)
        page.userSelect(P::IDC_BAUD, baudIndex(target.baudRate));
    if (target.parityIndex >= 0)
        page.userSelect(P::IDC_PARITY, target.parityIndex);

    page.userClick(P::IDC_WRITE);
    if (!session.st().busyCommWrite)
        return kExitRefused;
    session.runUntil([&] { return !session.st().busyCommWrite; }, 60000);
    const auto outcome = session.dlg().engine().lastWriteOutcome(engine::Op::CommWrite);
    if (outcome == engine::WriteOutcome::Verified) {
        const ConnectionPanel &panel = session.dlg().panel();
        static const char *parity[] = {"none", "odd", "even"};
        const int parityIndex = session.dlg().ctl(IDC_PARITY_COMBO).curSel();
        QTextStream(stdout) << "address " << panel.address() << ", " << panel.baudRate() << " baud, parity "
                            << parity[qBound(0, parityIndex, 2)] << " (ComSet.ini updated)" << Qt::endl;
        return kExitDone;
    }
    if (outcome == engine::WriteOutcome::ReadBackDiffers)
        return kExitNotVerified;
    return kExitNoAnswer;
}

// Any bytes as Setting/Parameter.ini, imported on a connected window with
// any page shown. A file that cannot be read, holds no parameters, comes
// from a curtain with another beam count or has an entry missing, not a
// number or out of range changes nothing and says so in an error box; any
// other file puts each entry's value into both images, and the page shows
// them.

#include "FuzzInput.h"

#include "link/PortLister.h"
#include "paramfile/ParameterFile.h"
#include "paramfile/ParameterIni.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

class NoPorts : public serial::PortLister {
public:
    bool mayHaveChanged() override { return false; }
    QStringList list() override { return {}; }
};

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// One window for the whole run: every import replaces all it touches.
struct Window {
    Window()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Setting/Log"));
        AppOptions options;
        options.exeDir = dir.path();
        options.portLister = std::make_unique<NoPorts>();
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
    }
    QTemporaryDir dir;
    tk::ScriptedUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
};

Window &window()
{
    static Window w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    Window &w = window();
    CKESTRADlg &dlg = *w.dlg;
    SharedState &st = dlg.state();
    const std::uint8_t setup = in.byte();
    const QByteArray file = in.rest();
    {
        QFile out(dlg.parameterFile().path());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(file) != file.size())
            fail("cannot write the input file");
    }

    // The curtain connected has the file's beam count as its register holds
    // it, or the usual 480.
    const ParameterIni expected(dlg.parameterFile().path());
    st.connected = 1;
    st.ChannelCount = (setup & 1) ? expected.beamCount() & 0xFFFF : 480;
    st.Block4000.dev(0x4002) = st.ChannelCount;
    dlg.setCurrentPage((setup >> 1) % CKESTRADlg::kPageCount);
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
        st.Block3000.DeviceImage[slot] = st.Block3000.EditImage[slot] = 0x5A5A;
    w.ui.boxes.clear();

    using Import = ParameterFile::Import;
    // The menu's import; the choice that follows: only into the program.
    const Import outcome = dlg.parameterFile().onImport();

    int beams = 0;
    const bool otherBeams = expected.beamCountEntry(&beams) && beams != st.ChannelCount;
    const bool unreadable = expected.status() != PrivateProfile::Status::Read || expected.holdsNoParameters();
    const bool takeable = !unreadable && !otherBeams && expected.problems(st.ChannelCount).isEmpty();
    if (takeable != (outcome == Import::Imported))
        fail("a file imported that has wrong entries, or a good one refused");
    if (!takeable) {
        if (w.ui.boxes.empty() || w.ui.boxes.back().icon != tk::Icon::Error)
            fail("a refused file without its box");
        if (otherBeams && !unreadable && outcome != Import::BeamMismatch)
            fail("a file of another beam count refused for another reason");
    }
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot) {
        const std::int32_t want = takeable ? expected.registerValue(slot) : 0x5A5A;
        if (st.Block3000.DeviceImage[slot] != want || st.Block3000.EditImage[slot] != want)
            fail("the images do not hold what the file says");
        if (want < 0 || want > 0xFFFF)
            fail("a register outside 16 bits");
    }

    QDir(dlg.settingDir() + QStringLiteral("/Log")).removeRecursively();
    QDir(dlg.settingDir()).mkpath(QStringLiteral("Log"));
    return 0;
}

#include "report/PageRenderer.h"

#include "engine/EngineHost.h"
#include "engine/TransactionEngine.h"
#include "link/CSerialPort.h"
#include "link/SerialBackend.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/PageSet.h"
#include "setting/DailyLog.h"
#include "toolkit/UiServices.h"

namespace {

// The pages are only shown, never clicked: nothing asks a question, opens
// the line or writes the log.
class SilentUi : public tk::UiServices {
public:
    // A message counts as answered with OK and a modal dialog as cancelled, both at once, so page
    // code that asks goes on without waiting for a user.
    int messageBox(const QString &, const QString &, tk::Icon, tk::Buttons) override { return tk::IDOK; }
    int runModal(tk::Dialog &) override { return tk::IDCANCEL; }
    bool shellOpen(const QString &) override { return false; }
    void closeMainWindow() override {}
};

// Gives CSerialPort a backend to own. Every open ends in NotFound and every write fails, so
// nothing the engine tries reaches a real line.
class NoLine : public serial::SerialBackend {
public:
    OpenResult open(const QString &, int, char) override { return OpenResult::NotFound; }
    void close() override {}
    bool isOpen() const override { return false; }
    void purge() override {}
    bool write(const QByteArray &) override { return false; }
};

} // namespace

// The host interfaces are private bases: only the host itself can pass *this as one, which its
// constructor does for the engine and the pages. Callers outside reach just images() and pages().
class PageRenderer::QuietHost final : private PageHost, private engine::EngineHost {
public:
    QuietHost()
        : m_port(std::make_unique<NoLine>())
        , m_engine(m_state, m_port, m_ui, *this)
        , m_pages(*this)
    {
    }

    SharedState &images() { return m_state; }
    PageSet &pages() { return m_pages; }

private:
    // PageHost
    tk::UiServices &pageUi() override { return m_ui; }
    SharedState &state() override { return m_state; }
    DailyLog &log() override { return m_log; }
    engine::TransactionEngine &engine() override { return m_engine; }
    const QString &settingDir() const override { return m_settingDir; }
    void showExceptionCount() override {}
    void showCurrentPage() override {}
    void showLineSettings(int, std::optional<int>, int) override {}
    void rememberLineSettings() override {}

    // engine::EngineHost
    void LogLine(const QString &) override {}
    engine::LinkSettings linkSettings() const override { return {}; }
    int deviceAddress() const override { return 1; }
    void showLinkOpen(bool) override {}
    void showReplyState(const QString &, std::int64_t) override {}
    void scanPorts() override {}
    void autoAddressStep() override {}
    void autoAddressFound() override {}
    void operationStarted(engine::Op) override {}
    void operationEnded(const engine::OperationOutcome &) override {}
    void liveDataArrived() override {}
    void replyTimedOut() override {}

    // Members are built in this order, whatever the constructor's list says, and destroyed in
    // reverse. The engine is given m_state, m_port and m_ui, and the pages can ask the host for
    // the engine too, so m_engine stays below those three and m_pages last.
    SilentUi m_ui;
    SharedState m_state;
    DailyLog m_log;
    QString m_settingDir;
    CSerialPort m_port;
    engine::TransactionEngine m_engine;
    PageSet m_pages;
};

PageRenderer::PageRenderer()
    : m_host(std::make_unique<QuietHost>())
{
}

PageRenderer::~PageRenderer() = default;

void PageRenderer::setImages(const SharedState &images)
{
    // Only these blocks and the channel count are taken over; anything else in the state stays as
    // the host has it. A block the pages newly depend on has to be added here, or they show the
    // host's own.
    SharedState &st = m_host->images();
    st.Block3000 = images.Block3000;
    st.Block3100 = images.Block3100;
    st.Block3200 = images.Block3200;
    st.Block4000 = images.Block4000;
    st.Block4100 = images.Block4100;
    st.Block4200 = images.Block4200;
    st.Block4300 = images.Block4300;
    st.ChannelCount = images.ChannelCount;
}

// Every showing starts from an initialised page, so a list that keeps its
// selection for a value it does not offer shows none, never an earlier one.
QStringList PageRenderer::values(const PageSection &section)
{
    PageSet &pages = m_host->pages();
    // Must come before the reading below, which takes the texts from this page's controls.
    pages.show(section.page);
    QStringList out;
    for (const PageField &field : section.fields)
        out << PageFields::value(pages.page(section.page), field);
    // One entry per field, in the order of section.fields, so a caller can pair the two lists by
    // index.
    return out;
}

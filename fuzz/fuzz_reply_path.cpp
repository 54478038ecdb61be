// Any bytes as the curtain's replies, to every kind of request, with the
// user's actions in between; then the line goes silent and every operation
// that waits for the curtain must end by its time-out.
//
// The input is a script, one command after the other:
//   action   a user action on the window, an operation's button, or any
//            control of the page shown
//   ticks    1..64 ticks of the engine
//   raw      up to 79 bytes from the line, as they come
//   frame    a well-formed reply to the last request, its data from the input
//   refuse   an exception reply to the last request
//   answer   the next message box and modal dialog answer the other way
//   port     the adapter is pulled out, or plugged in again
//   await    ticks until the next request goes out, then a frame
// Sanitizers watch the whole run.

#include "FuzzInput.h"
#include "FuzzLine.h"

#include "engine/Operations.h"
#include "link/Crc16.h"
#include "link/PortLister.h"
#include "toolkit/ScriptedUi.h"
#include "window/AppOptions.h"
#include "window/CKESTRADlg.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

class OnePortLister : public serial::PortLister {
public:
    bool mayHaveChanged() override { return std::exchange(m_fresh, false); }
    QStringList list() override { return {QString::fromLatin1(FuzzLine::kPortName)}; }

private:
    bool m_fresh = true;
};

// One program folder for the whole fuzzing run.
const QString &exeDir()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QDir(dir.path()).mkpath(QStringLiteral("Setting/Log"));
        return dir.path();
    }();
    return path;
}

QByteArray withCrc(QByteArray frame)
{
    const std::uint16_t crc =
        Crc16(reinterpret_cast<const std::uint8_t *>(frame.constData()), std::size_t(frame.size()));
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
    return frame;
}

class ReplyScript {
public:
    ReplyScript(const std::uint8_t *data, std::size_t size)
        : m_in(data, size)
    {
        auto backend = std::make_unique<FuzzLine>();
        m_line = backend.get();
        AppOptions options;
        options.exeDir = exeDir();
        options.backend = std::move(backend);
        options.portLister = std::make_unique<OnePortLister>();
        m_dlg = std::make_unique<CKESTRADlg>(m_ui, std::move(options));
        m_dlg->onInitDialog();
    }

    ~ReplyScript()
    {
        m_dlg.reset();
        // The log of one run is of no further use; the next run starts a new one.
        QDir(exeDir() + QStringLiteral("/Setting/Log")).removeRecursively();
        QDir(exeDir()).mkpath(QStringLiteral("Setting/Log"));
    }

    void run()
    {
        while (!m_in.done())
            step();
        m_line->plugIn();
        goSilent();
    }

private:
    SharedState &st() { return m_dlg->state(); }

    void tick(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            m_dlg->OnTimer();
    }

    void step()
    {
        const std::uint8_t command = m_in.byte();
        switch (command % 8) {
        case 0: action(m_in.byte()); break;
        case 1: tick(1 + m_in.byte() % 64); break;
        case 2: m_line->deliver(m_in.bytes(m_in.byte() % 80)); break;
        case 3: frame(); break;
        case 4: refuse(m_in.byte()); break;
        case 5: answerOtherwise(); break;
        case 6: (m_in.byte() & 1) ? m_line->plugIn() : m_line->unplug(); break;
        case 7: awaitRequestThenFrame(); break;
        }
    }

    // --- the curtain's side --------------------------------------------

    // A reply that passes every check: the request's address and function,
    // the byte count a read asks for, the echo of a write, a good CRC.
    void frame()
    {
        if (m_line->requests().isEmpty())
            return;
        const QByteArray &request = m_line->requests().last();
        if (request.size() < 6)
            return;
        QByteArray reply = request.left(2);
        const int function = quint8(request[1]);
        if (function == 0x03 || function == 0x04) {
            const int count = (quint8(request[4]) << 8) | quint8(request[5]);
            const int bytes = std::min(2 * count, 250);
            reply.append(char(bytes));
            QByteArray data = m_in.bytes(std::size_t(bytes));
            data.append(QByteArray(bytes - data.size(), '\0'));
            reply.append(data);
        } else {
            reply.append(request.mid(2, 4));
        }
        m_line->deliver(withCrc(reply));
    }

    void refuse(std::uint8_t code)
    {
        if (m_line->requests().isEmpty() || m_line->requests().last().size() < 2)
            return;
        const QByteArray &request = m_line->requests().last();
        QByteArray reply = request.left(1);
        reply.append(char(quint8(request[1]) | 0x80));
        reply.append(char(code));
        m_line->deliver(withCrc(reply));
    }

    void awaitRequestThenFrame()
    {
        const qsizetype before = m_line->requests().size();
        for (int i = 0; i < 120 && m_line->requests().size() == before; ++i)
            tick();
        frame();
    }

    // --- the user's side -----------------------------------------------

    void answerOtherwise()
    {
        m_ui.answers.push_back(tk::IDCANCEL);
        m_ui.modalResults.push_back(2);
    }

    void action(std::uint8_t what)
    {
        const std::uint8_t arg = m_in.byte();
        switch (what % 16) {
        case 0: m_dlg->userClick(IDC_CONNECT); break;
        case 1: m_dlg->userClick(IDC_AUTO_ADDRESS); break;
        case 2: m_dlg->userClick(IDC_IRDA_CHECK); break;
        case 3: m_dlg->userMenu(ID_READ_ALL); break;
        case 4: m_dlg->userMenu(ID_SAVE_PARAMETERS); break;
        case 5: m_dlg->userMenu(ID_IMPORT_PARAMETERS); break;
        case 6: m_dlg->userTab(IDC_TABS, arg % CKESTRADlg::kPageCount); break;
        case 7: operationButton(arg); break;
        case 12: onShownPage(arg, [this](tk::Dialog &p, int id) { p.userSelect(id, m_in.byte() % 24); }); break;
        case 13: m_dlg->page1().userDoubleClick(41 + (arg % 48) * 11, 95 + (m_in.byte() % 10) * 16 + 4); break;
        case 14: onShownPage(arg, [this](tk::Dialog &p, int id) { p.userSpin(id, (m_in.byte() & 1) ? 1 : -1); }); break;
        case 15:
            onShownPage(arg, [this](tk::Dialog &p, int id) { p.userEdit(id, QString::number(m_in.byte() * 257)); });
            break;
        default: onShownPage(arg, [](tk::Dialog &p, int id) { p.userClick(id); }); break;
        }
    }

    // The buttons that start the operations, each on its page: the tab is
    // chosen first, as the user would.
    void operationButton(std::uint8_t which)
    {
        struct Button {
            int page, id;
        };
        static constexpr Button kButtons[] = {
            {0, 1007}, {0, 1019}, {0, 1020}, {0, 1021}, {0, 1022}, {0, 1023}, {1, 1572}, {1, 1573},
            {2, 1582}, {2, 1583}, {3, 1601}, {3, 1009}, {4, 1570}, {4, 1571}, {5, 1008}, {6, 1557},
        };
        const Button &b = kButtons[which % std::size(kButtons)];
        m_dlg->userTab(IDC_TABS, b.page);
        m_dlg->page(b.page).userClick(b.id);
    }

    // The user reaches only the page that is shown.
    template <typename Act>
    void onShownPage(std::uint8_t which, Act act)
    {
        Page &page = m_dlg->page(m_dlg->currentPage());
        if (!page.visible() || page.controls().empty())
            return;
        auto it = std::next(page.controls().begin(), which % page.controls().size());
        act(page, it->first);
    }

    // --- the oracle -------------------------------------------------------

    // Nothing more comes from the line. Every operation that waits for the
    // curtain ends within a time-out (a second one for an operation that
    // the first one's end let start); the auto-address search has its own
    // end, and a calibration with its live view off waits for the user.
    void goSilent()
    {
        const int limit = 3 * (st().ReplyTimeoutTicks + st().PollIntervalTicks + 1);
        for (int i = 0; i < limit && stillWaiting(); ++i)
            tick();
        if (stillWaiting()) {
            std::fprintf(stderr, "an operation still waits for the silent line (busyLink %d)\n", int(st().busyLink));
            std::abort();
        }
    }

    bool stillWaiting()
    {
        if (st().busyLink)
            return true;
        for (const engine::OperationRow &entry : engine::Operations::all()) {
            if (!entry.endsByTimeOut || !(st().*entry.busy))
                continue;
            if (entry.op == engine::Op::Calibration && !st().busyLivePoll)
                continue;
            return true;
        }
        return false;
    }

    FuzzInput m_in;
    tk::ScriptedUi m_ui;
    FuzzLine *m_line = nullptr;
    std::unique_ptr<CKESTRADlg> m_dlg;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    ReplyScript(data, size).run();
    return 0;
}

#pragma once

#include "cli/CliOptions.h"
#include "cli/ConsoleUi.h"
#include "link/PortLister.h"
#include "link/PortWatcher.h"
#include "report/ConfigurationReport.h"
#include "session/CurtainSession.h"

#include "engine/TickPacer.h"

#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The curtain session from a terminal: the line settings come from the
// command line and ComSet.ini, a timer delivers the engine's ticks in the
// event loop, and the session's boxes go to standard error through
// ConsoleUi. Commands start the session's operations and decide by their
// typed outcomes.
class CliSession : private SessionFrontEnd {
public:
    // `setting` is the Setting folder settingLocation() chose for this run.
    CliSession(const CliOptions &options, SettingLocation setting);
    ~CliSession();

    // The Setting folder of this run: DIR/Setting for --home DIR, else the
    // window's own (beside the program, or the user's data folder for an
    // installed program, made and filled with the defaults there).
    static SettingLocation settingLocation(const CliOptions &options);

    // Opens the log, reads ComSet.ini and picks the port and the serial
    // settings of the command line. False with a message when the named
    // port is not there.
    bool start();

    // Runs the connect sequence: every block, or only `reads` for a
    // command that shows no more (BlocksShown). An exit code: done, or no
    // answer with the reason on standard error.
    int connectCurtain(std::optional<BlockSet> reads = std::nullopt);

    // Leaves the connected state as the connect button does; nothing goes
    // on the line.
    void disconnect();

    // With --follow-adapter: the adapter of the lost line is back on
    // another port (the line choice is on it), once, or none.
    std::optional<AdapterTracker::Replug> takeAdapterBack() { return std::exchange(m_adapterBack, std::nullopt); }
    // Connects again on the port the adapter came back on, as connectCurtain().
    int reconnect();

    // Runs the event loop with ticks until `done` holds, Ctrl-C is pressed
    // or `limitMs` has passed. True when `done` holds.
    bool runUntil(const std::function<bool()> &done, int limitMs);
    // Runs the event loop until `op` ends, as runUntil does; the outcome it
    // ended with, or none when Ctrl-C or the limit came first. Call it
    // once the operation has been asked for: the engine starts it on its
    // ticks, never before.
    std::optional<engine::OperationOutcome> runUntilEnded(engine::Op op, int limitMs);
    // Ctrl-C or a termination signal arrived.
    bool interrupted() const;
    // Forgets a Ctrl-C once the command has acted on it.
    static void clearInterrupt();

    // Runs right before and right after every tick: a reply completed
    // between two ticks is seen before the next tick can ask again.
    std::function<void()> aroundTick;
    // Runs after each reply of live sampling is on the measurement page.
    std::function<void()> onLiveData;

    CurtainSession &curtain() { return *m_curtain; }
    SharedState &st() { return m_curtain->state(); }
    ConsoleUi &ui() { return m_ui; }
    const CliOptions &options() const { return m_options; }

    // The line as it stands: the port, the address, baud rate and parity
    // the requests go out with (moved by a search or a serial settings
    // write).
    const LineChoice &line() const { return m_curtain->lineChoice(); }
    const QString &portName() const { return line().portName(); }
    int address() const { return line().address(); }
    int baudRate() const { return line().baudRate(); }
    int parityIndex() const { return line().parityIndex(); }
    ReportLine reportLine() const;

    // The session's auto-address search over the line.
    AddressSearch &search() { return m_curtain->search(); }

    static void catchSignals();

private:
    // One tick of the session, inside aroundTick's calls.
    void tickOnce();
    bool choosePort();
    static QString portPath(const QString &named);
    void applyLineSettings(const CliOptions::Line &line);
    void reportPortFailure();
    int awaitConnect(CurtainSession::ConnectStart start);
    // --follow-adapter: the system's ports and the named one, followed.
    void followPorts();
    void listPorts();

    // SessionFrontEnd
    void operationEnded(const engine::OperationOutcome &outcome) override;
    void liveDataArrived() override
    {
        if (onLiveData)
            onLiveData();
    }
    void adapterBack(const AdapterTracker::Replug &replug) override { m_adapterBack = replug; }

    CliOptions m_options;
    ConsoleUi m_ui;
    std::unique_ptr<CurtainSession> m_curtain;
    engine::TickPacer m_ticker;
    std::optional<engine::Ending> m_connectEnding;
    std::optional<engine::Op> m_awaited;             // the operation runUntilEnded waits for
    std::optional<engine::OperationOutcome> m_ended; // its outcome, once it has ended
    std::unique_ptr<serial::PortLister> m_lister;    // --follow-adapter
    std::unique_ptr<PortWatcher> m_portWatcher;
    QString m_namedPort; // the port --port named, as opened
    std::optional<AdapterTracker::Replug> m_adapterBack;
};

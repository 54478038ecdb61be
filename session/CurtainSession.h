#pragma once

#include "engine/EngineHost.h"
#include "engine/TransactionEngine.h"
#include "link/CSerialPort.h"
#include "link/PortDescription.h"
#include "model/SharedState.h"
#include "pages/PageHost.h"
#include "pages/PageSet.h"
#include "paramfile/OfflineParameters.h"
#include "paramfile/ParameterFile.h"
#include "record/SessionLine.h"
#include "session/AdapterTracker.h"
#include "session/AddressSearch.h"
#include "session/LineCheckFindings.h"
#include "session/LineChoice.h"
#include "session/LineRecorder.h"
#include "session/SessionFrontEnd.h"
#include "setting/DailyLog.h"
#include "setting/ProgramSettings.h"
#include "setting/SaveFailureReport.h"
#include "setting/SettingLocation.h"
#include "toolkit/ReportingUi.h"

#include <QMap>

#include <cstdint>
#include <memory>
#include <optional>

namespace serial {
class SerialBackend;
}

// One curtain on one line, as both front ends use it: the register images
// and flags, the daily log, the line choice (ComSet.ini) and the
// auto-address search over it, the serial line with its recording and
// replay, the engine that runs every exchange on its tick, the seven pages'
// logic and the parameter file. Every box shown through it is logged as it
// opens. The front end (the window or kestra-cli) shows the line choice and
// changes it, and shows what it has room for.
class CurtainSession final : public PageHost, private engine::EngineHost, private LineChoice::Listener {
public:
    // Without a backend the session opens serial devices and, for ports
    // named tcp://HOST:PORT, network serial servers. Either way the line
    // records and replays (line()).
    CurtainSession(tk::UiServices &ui, SettingLocation setting, std::unique_ptr<serial::SerialBackend> backend,
                   SessionFrontEnd &frontEnd);
    ~CurtainSession();
    CurtainSession(const CurtainSession &) = delete;
    CurtainSession &operator=(const CurtainSession &) = delete;

    // Opens the daily log with the limits of KESTRA.ini and says where the
    // Setting folder is when it is not beside the program.
    void openLog(const ProgramSettings &settings);
    // The poll slot, the reply time-out and the probe interval of the line
    // chosen (with or without an IrDA adapter); they follow the choice.
    void setLineTimings();

    // The line the requests go to, as the front ends show it.
    LineChoice &lineChoice() { return m_lineChoice; }
    const LineChoice &lineChoice() const { return m_lineChoice; }
    // Writes the line choice to ComSet.ini; a failed save is said in a box
    // and the log, once until a save works again.
    void rememberLine();
    // The same in two steps, for a caller whose work must not wait behind
    // the box: the save, then what it says about the outcome.
    FileWriteResult saveLine() const;
    void sayLineSaved(const FileWriteResult &saved);
    // The auto-address search over the line choice.
    AddressSearch &search() { return m_search; }

    // The adapter of the chosen port, by the name its tuning is kept under
    // in KESTRA.ini (serial::adapterKey).
    QString adapterKey() const;
    // What the line check kept for the adapter in use (the pace and the
    // search's probe window), none when nothing was kept; the probe window
    // is in use from the port's choice on, the pace is the front end's to
    // take.
    const std::optional<ProgramSettings::AdapterTuning> &adapterTuning() const { return m_adapterTuning; }
    // The last line check the window ran since the program started; the
    // configuration report shows it.
    std::optional<LineCheckFindings> lastLineCheck;
    // Keeps `tuning` for the adapter in use and uses its probe window at
    // once; a failed save is said in a box and the log, and nothing changes.
    bool keepAdapterTuning(const ProgramSettings::AdapterTuning &tuning);

    // Records the live line (from before the connect, or once connected).
    LineRecorder &recorder() { return m_recorder; }
    // Plays a recording as the session's line, from the port replay:FILE:
    // the line choice is that port and the recording's address, and the
    // traffic's watchers stamp with the recording's time. The session owns
    // the player until closeReplay().
    record::ReplayPlayer &openReplay(std::unique_ptr<record::ReplayPlayer> player);
    // Lets go of the replay; the port must be closed (disconnected).
    void closeReplay();
    // The replay open, or nullptr.
    record::ReplayPlayer *replay();

    // A parameter file shown without a curtain (文件 → 打开参数文件（离线）,
    // kestra --offline FILE): the system, analog and discrete pages show its
    // values and edit them; nothing is read from or written to a curtain
    // meanwhile (state().offline). Refused while connected; a file that
    // cannot be taken is said in a box. A connect closes it first.
    bool openOffline(const QString &path);
    // The pages' edits into the file after the pages' own checks, as the
    // program writes the file (unchanged values keep their bytes); a
    // refusal or a failed write is said in a box.
    bool saveOffline();
    // Back to no curtain and no file: the images the file filled are
    // emptied again.
    void closeOffline();
    // The file shown, or an empty string when none is.
    QString offlinePath() const;
    // "离线：FILE" while a file is shown (the title, the status bar), else
    // an empty string.
    QString offlineText() const;

    // How a connect began: the connect sequence reads every block, and its
    // end is told to the front end (operationEnded with Op::Connect).
    enum class ConnectStart { Started, LineBusy, PortNotOpened };
    // Opens the line with the front end's settings and starts the connect
    // sequence; a busy line or a port that does not open has been said in
    // its box. A one-shot command that shows only some blocks names them
    // in `reads`: the connect reads those alone, the first answering for
    // the curtain; the connect button reads all seven.
    ConnectStart startConnect(std::optional<BlockSet> reads = std::nullopt);

    // Leaves the connected state: the port is already closed between
    // operations, so nothing goes on the line.
    void disconnect();

    // The ports a front end lists, whenever its list may have changed.
    // When the chosen port's adapter is back on another device (pulled and
    // put back), the line choice moves to it and the daily log says so; if
    // the curtain was connected over it, the front end is told
    // (adapterBack) by offerReconnect(). The re-plug, if any.
    // `descriptions` are the listing's own (by device name): the adapter's
    // tuning is found from them, without asking the system again.
    std::optional<AdapterTracker::Replug> portsListed(const QList<serial::ListedPort> &ports,
                                                      const QMap<QString, serial::PortDescription> &descriptions = {});
    // Tells the front end of the adapter back, once nothing runs on the lost
    // line any more (its time-out ends what did): on every tick, and when
    // the front end has shown the port list.
    void offerReconnect();
    // Connects again, on the port the adapter came back on: the connected
    // state over the lost line is left, and the connect sequence starts.
    ConnectStart reconnect();

    // One tick of the engine.
    void tick();
    // How many of the coming ticks can only count (the engine's
    // countingTicksAhead); none while a lost port or an adapter back wants
    // its tick.
    int countingTicksAhead() const;

    tk::ReportingUi &ui() { return m_ui; }
    SharedState &state() override { return m_state; }
    DailyLog &log() override { return m_log; }
    CSerialPort &port() { return m_port; }
    const CSerialPort &port() const { return m_port; }
    // The line the port runs on: the live one, which a recording taps, or
    // a replay.
    record::SessionLine &line() { return static_cast<record::SessionLine &>(m_port.backend()); }
    engine::TransactionEngine &engine() override { return m_engine; }
    PageSet &pages() { return m_pages; }
    ParameterFile &parameterFile() { return m_parameterFile; }
    // ComSet.ini, Parameter.ini, the INI files and Log/.
    const QString &settingDir() const override { return m_setting.folder; }
    const SettingLocation &settingLocation() const { return m_setting; }

private:
    // PageHost
    tk::UiServices &pageUi() override { return m_ui; }
    void showExceptionCount() override { m_frontEnd.showExceptionCount(); }
    void showCurrentPage() override { m_frontEnd.showCurrentPage(); }
    void showLineSettings(int addressIndex, std::optional<int> baudIndex, int parityIndex) override;
    void rememberLineSettings() override { rememberLine(); }

    // engine::EngineHost
    void LogLine(const QString &text) override { m_log.LogLine(text); }
    void logTraffic(const QString &text) override;
    void holdTraffic(const QString &text) override;
    void logReply(const QString &frame, const QString &verdict) override;
    engine::LinkSettings linkSettings() const override { return m_lineChoice.linkSettings(); }
    int deviceAddress() const override { return m_lineChoice.address(); }
    void showLinkOpen(bool open) override { m_frontEnd.showLinkOpen(open); }
    engine::OpenFailureAdvice adviseOpenFailure() const override;
    void portDidNotOpen() override;
    void showReplyState(const QString &exceptionText, std::int64_t exceptionCount) override;
    void scanPorts() override { m_frontEnd.scanPorts(); }
    void autoAddressStep() override { m_search.autoAddressStep(); }
    void autoAddressFound() override { m_search.autoAddressFound(); }
    void autoAddressHeardLate(int address) override { m_search.autoAddressHeardLate(address); }
    void operationStarted(engine::Op op) override;
    void operationEnded(const engine::OperationOutcome &outcome) override;
    void liveDataArrived() override;
    void replyTimedOut() override;

    // LineChoice::Listener: the pace follows the IrDA choice.
    void lineChoiceChanged(int parts) override;

    void advise(const QString &advice);
    // Tells the front end how far the search or the sequence running has
    // got, when that changed since the last tick.
    void reportProgress();
    // The tuning kept for the adapter of the port just chosen, in use.
    void followAdapter();
    void useAdapterTuning(const std::optional<ProgramSettings::AdapterTuning> &tuning);
    void logSettingLocation();
    // A box is about to open: the daily log says what it says, unless the
    // line just written says it already.
    void logBox(const QString &text);

    SessionFrontEnd &m_frontEnd;
    tk::ReportingUi m_ui;
    SharedState m_state;
    DailyLog m_log;
    std::uint64_t m_boxLineEntry = 0; // the log entry that said the last box
    SettingLocation m_setting;
    LineChoice m_lineChoice;
    SaveFailureOnce m_lineSaveFailure;
    CSerialPort m_port;
    engine::TransactionEngine m_engine;
    ParameterFile m_parameterFile;
    PageSet m_pages;
    AddressSearch m_search;
    LineRecorder m_recorder;
    std::optional<ProgramSettings::AdapterTuning> m_adapterTuning;
    AdapterTracker m_adapter;
    QMap<QString, serial::PortDescription> m_listedDescriptions; // the last listing's, by device
    std::optional<AdapterTracker::Replug> m_adapterBack;         // not yet told to the front end
    std::unique_ptr<OfflineParameters> m_offline;                // the file the pages show without a curtain
    std::optional<SessionProgress> m_progressTold;
};

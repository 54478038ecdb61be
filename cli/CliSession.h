#pragma once

#include "cli/CliOptions.h"
#include "cli/ConsoleUi.h"
#include "record/SessionLine.h"
#include "window/CKESTRADlg.h"

#include <QTimer>

#include <functional>
#include <memory>

// The main window without a window: the same CKESTRADlg, driven the way a
// user drives it (panel selections, button clicks, menu commands) while a
// timer delivers the engine's ticks in the event loop. Its message boxes go
// to standard error through ConsoleUi.
class CliSession {
public:
    // `setting` is the Setting folder settingLocation() chose for this run.
    CliSession(const CliOptions &options, SettingLocation setting);
    ~CliSession();

    // The Setting folder of this run: DIR/Setting for --home DIR, else the
    // window's own (beside the program, or the user's data folder for an
    // installed program, made and filled with the defaults there).
    static SettingLocation settingLocation(const CliOptions &options);

    // Starts the window (log, ComSet.ini, port list) and selects the port
    // and the serial settings of the command line. False with a message
    // when the named port is not there.
    bool start();

    // Presses 连接 and runs the connect sequence. An exit code: done, or no
    // answer with the reason on standard error.
    int connect();

    // Runs the event loop with ticks until `done` holds, Ctrl-C is pressed
    // or `limitMs` has passed. True when `done` holds.
    bool runUntil(const std::function<bool()> &done, int limitMs);
    // Ctrl-C or a termination signal arrived.
    bool interrupted() const;
    // Forgets a Ctrl-C once the command has acted on it.
    static void clearInterrupt();

    // Shows one page as a page switch does: its initialisation, then its
    // RefreshPage from the images.
    void showPage(int index);

    // Runs right before and right after every tick: a reply completed
    // between two ticks is seen before the next tick can ask again.
    std::function<void()> aroundTick;

    CKESTRADlg &dlg() { return *m_dlg; }
    // The window's line: the live one, which a recording taps, or a replay.
    record::SessionLine &line() { return *m_line; }
    SharedState &st() { return m_dlg->state(); }
    ConsoleUi &ui() { return m_ui; }
    const CliOptions &options() const { return m_options; }

    static void catchSignals();

private:
    void applyLineSettings(const CliOptions::Line &line);
    void reportPortFailure();

    CliOptions m_options;
    SettingLocation m_setting;
    ConsoleUi m_ui;
    std::unique_ptr<CKESTRADlg> m_dlg;
    record::SessionLine *m_line = nullptr; // owned by the window's serial kit
    QTimer m_ticker;
};

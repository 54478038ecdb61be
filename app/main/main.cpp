/*
 * Starts the program in stages whose order matters. The command line is read and checked first,
 * while no application object exists, so a wrong option ends the run with an error before any
 * window is made. Then come the GUI application with its style, pictures and font, and the options
 * gathered for the dialog, including the path of a simulated curtain. The dialog is initialised
 * before the window is built over it and shown. Slower work, such as listing ports, playing a
 * script or opening a replay, is left to timers that fire once the event loop runs.
 */
#include "KestraVersion.h"
#include "app/gui/AppStyle.h"
#include "app/gui/MainWindowView.h"
#include "app/gui/ScriptRunner.h"
#include "app/main/DemoMode.h"
#include "app/replay/SessionFileMenu.h"
#include "report/pdf/ReportPdf.h"
#include "resources/gui/Pictures.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/FontResolver.h"
#include "toolkit/qt/PictureSource.h"
#include "toolkit/qt/QtUi.h"
#include "window/CKESTRADlg.h"
#include "window/CommissioningRecords.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <utility>

namespace {

// Runs `then` once the window has been exposed and painted for the first
// time (the posted call runs after the expose's paint), or after half a
// second for a window the system does not show (started minimised).
class AfterFirstPaint : public QObject {
public:
    // The window is watched, not owned. Both timers take this object as their context, so
    // destroying it cancels a call still waiting, and `then` cannot run after the objects it
    // refers to have gone, provided they were declared earlier.
    AfterFirstPaint(QWindow &window, std::function<void()> then)
        : m_then(std::move(then))
    {
        window.installEventFilter(this);
        QTimer::singleShot(kLatestMs, this, [this] { runOnce(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter takes itself off at the first expose, so later exposes post nothing. The
        // posted call has a delay of 0 and so waits until control is back in the event loop.
        if (event->type() == QEvent::Expose) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { runOnce(); });
        }
        // The event is passed on; returning true would swallow the expose and the window would
        // miss it.
        return false;
    }

private:
    static constexpr int kLatestMs = 500;

    void runOnce()
    {
        // Two triggers can arrive here, the expose and the 500 ms limit. Whichever is first
        // empties m_then before calling it, so the second finds nothing to run, even if it fires
        // while the call is still going on.
        if (m_then)
            std::exchange(m_then, {})();
    }

    std::function<void()> m_then;
};

// The options Qt's GUI application takes out of the command line for itself
// (-platform, -style ...), written with one dash or two. The program reads
// its own options before that application exists, so it passes over these
// the way the application would.
QStringList withoutQtGuiOptions(const QStringList &arguments)
{
    // Each of these takes the next argument as its value, so both are passed over together. A name
    // missing here would reach the parser, which reports options it does not know as mistakes.
    static const QStringList withValue{QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
                                       QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
                                       QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
                                       QStringLiteral("qwindowtitle"),    QStringLiteral("session"),
                                       QStringLiteral("display"),         QStringLiteral("geometry"),
                                       QStringLiteral("style"),           QStringLiteral("stylesheet")};
    static const QStringList alone{QStringLiteral("reverse"), QStringLiteral("widgetcount")};
    QStringList kept;
    // With {kestra, -platform, offscreen, --demo} the loop keeps kestra, drops -platform together
    // with offscreen, and keeps --demo, giving {kestra, --demo}.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        QString name = arg;
        // The `i > 0` test keeps the program's own name whatever it starts with. Arguments without
        // a dash, such as the value of --port, are kept as they are.
        if (i > 0 && name.startsWith(QLatin1String("--")))
            name.remove(0, 2);
        else if (i > 0 && name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        else {
            kept << arg;
            continue;
        }
        if (name.startsWith(QLatin1String("qmljsdebugger=")) || alone.contains(name))
            continue;
        // An option of this kind at the very end has no value to skip, so it is kept and the
        // parser gets to complain about it.
        if (withValue.contains(name) && i + 1 < arguments.size()) {
            ++i;
            continue;
        }
        kept << arg;
    }
    return kept;
}

} // namespace

// Returns 1 for a value it refuses in --live-refresh or --lang, otherwise what the event loop
// returns. The locals are destroyed in reverse order, so the window goes before the records, the
// dialog and the ui object beneath it.
int main(int argc, char *argv[])
{
    // Set before anything is parsed, because the parser takes the name and the version it prints
    // from the application's properties, which can be set without an application object.
    QCoreApplication::setApplicationName(QStringLiteral("KESTRA"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("KESTRA: configures and monitors a measuring light curtain over Modbus RTU on a serial line."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start a simulated curtain inside the program (on a pseudo-terminal; "
                                                 "on Windows over TCP on 127.0.0.1) and list it first (address 65, "
                                                 "19200 baud, no parity)."));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("List this device path too (for example a kestra-sim pseudo-terminal), "
                       "a network serial server tcp://HOST:PORT or a Modbus TCP gateway "
                       "modbus-tcp://HOST[:PORT]. Repeatable."),
        QStringLiteral("path"));
    const QCommandLineOption script(
        QStringLiteral("script"),
        QStringLiteral("Play user actions separated by ';' (wait:MS, click:ID, "
                       "click:PAGE/ID, tab:N, menu:CMD, select:ID:N, edit:PAGE/ID:TEXT, "
                       "spin:PAGE/ID:DELTA, dblclick:PAGE/X,Y, accept, shot:FILE, quit). "
                       "The 视图 windows (menu:32780 bus monitor, menu:32781 trends, "
                       "menu:32784 line check, menu:32787 beam history, menu:32798 registers): "
                       "shotwin:monitor:FILE, shotwin:trend:FILE, shotwin:linecheck:FILE, "
                       "shotwin:history:FILE, shotwin:registers:FILE, monitor-filter:N, "
                       "monitor-csv:FILE, trend-show:NAME, trend-cursor:X, "
                       "trend-record:FILE, trend-stop, linecheck-start, linecheck-apply, "
                       "history-open:FILE, history-zoom:FACTOR, history-cursor:X,Y, "
                       "history-export:FILE, trend-zoom:FACTOR|reset, trend-markers:A,B, "
                       "trend-png:FILE, trend-open:FILE. "
                       "The window itself: resize:W,H, key:Alt+F, tooltip:PAGE/ID, status, "
                       "menushot:FILE (the menu open), syscmd:16 (the about box)."),
        QStringLiteral("steps"));
    const QCommandLineOption liveRefresh(
        QStringLiteral("live-refresh"),
        QStringLiteral("How sampling polls the curtain: standard (one read per poll slot) or fast (the next read as "
                       "soon as the line is free). Remembered, like the menu item 设置 → 快速刷新."),
        QStringLiteral("fast|standard"));
    const QCommandLineOption lang(QStringLiteral("lang"),
                                  QStringLiteral("The language shown: zh (Chinese) or en (English). Remembered, like "
                                                 "the menu 语言 / Language; the first start follows the system's "
                                                 "language. The log and the settings files stay Chinese."),
                                  QStringLiteral("zh|en"));
    // A replay and an offline file are two separate options and neither excludes the other here:
    // the file is opened directly further down, the replay from a timer.
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Play a recording (a .krec file of 文件 → 开始录像 or kestra-cli watch "
                       "--record) into the window, as 文件 → 打开录像 does. Nothing is "
                       "sent to any curtain."),
        QStringLiteral("file"));
    const QCommandLineOption offline(
        QStringLiteral("offline"),
        QStringLiteral("Open a parameter file (Parameter.ini, as 文件 → 保存参数 or kestra-cli save writes it) "
                       "without a curtain, as 文件 → 打开参数文件（离线） does: the system, analog and discrete "
                       "pages show and edit it, 文件 → 保存参数 saves it back; nothing is sent to any curtain."),
        QStringLiteral("file"));
    parser.addOptions({demo, port, script, liveRefresh, lang, replay, offline});

    // The command line is read before the GUI application exists, so that
    // --help, --version and every mistake in it are answered on a terminal
    // without a display. Only a plain QCoreApplication is made for them.
    QStringList arguments;
    // The list is built by hand because QCoreApplication::arguments() needs an application object,
    // and there is none yet.
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Only this copy is filtered. argv stays whole, so QApplication still finds its own options in
    // it.
    arguments = withoutQtGuiOptions(arguments);
    // parse() reports a mistake by returning false and does not end the program, which leaves the
    // choice of application object to this branch. addHelpOption() also adds help-all but returns
    // no object for it, so it is asked for by name.
    if (!parser.parse(arguments) || parser.isSet(help) || parser.isSet(QStringLiteral("help-all")) ||
        parser.isSet(version)) {
        QCoreApplication core(argc, argv);
        parser.process(arguments); // prints the help, the version or the mistake, and ends the program
        return 1;
    }
    bool fastLiveRefresh = false;
    if (parser.isSet(liveRefresh)) {
        const QString mode = parser.value(liveRefresh);
        if (mode != QLatin1String("fast") && mode != QLatin1String("standard")) {
            std::fprintf(stderr, "kestra: --live-refresh takes fast or standard, not %s\n", qPrintable(mode));
            return 1;
        }
        fastLiveRefresh = mode == QLatin1String("fast");
    }
    // Stays empty without --lang, so the dialog can tell "not given" from a language that was
    // chosen.
    std::optional<tk::Language> language;
    if (parser.isSet(lang)) {
        tk::Language chosen;
        if (!tk::parseLanguageCode(parser.value(lang), &chosen)) {
            std::fprintf(stderr, "kestra: --lang takes zh or en, not %s\n", qPrintable(parser.value(lang)));
            return 1;
        }
        language = chosen;
    }

    // Looked for before QApplication is made, since its constructor takes the options it knows out
    // of argv. The test is on the beginning of the argument, so -style=NAME counts as well as
    // -style NAME.
    bool styleChosen = false;
    for (int i = 1; i < argc; ++i)
        styleChosen =
            styleChosen || QByteArray(argv[i]).startsWith("-style") || QByteArray(argv[i]).startsWith("--style");
    QApplication app(argc, argv);
    chooseStyle(app, styleChosen);
    tk::setPictureSource({&kestraBitmap, &kestraAppIcon});
    tk::setLanguage(tk::Language::Chinese); // until the window has chosen
    QApplication::setFont(tk::resolveFont(QStringLiteral("MS Shell Dlg"), 9));

    // applicationDirPath() needs the application object, so the options are filled in after it has
    // been made. The settings location is worked out from the program's folder and the user's data
    // folder.
    AppOptions options;
    options.exeDir = QCoreApplication::applicationDirPath();
    options.setting = SettingLocation::resolve(options.exeDir, SettingLocation::userDataFolder());
    // Kept in main so that the simulated curtain lives as long as the dialog that may talk to it:
    // it is declared earlier and so destroyed later. If it cannot be started, a message is printed
    // and the program goes on without it.
    std::unique_ptr<QObject> demoCurtain;
    if (parser.isSet(demo)) {
        QString path;
        demoCurtain = startDemoCurtain(&path);
        if (demoCurtain)
            options.extraPorts << path;
        else
            std::fprintf(stderr, "kestra: the demo curtain could not be started\n");
    }
    // Added after the demo's path, which therefore stays first. With --demo --port A --port B the
    // list is the demo's path, A, B.
    options.extraPorts << parser.values(port);
    // Assigned only if the option was given; otherwise the field keeps its default from
    // AppOptions, and the local false is not mistaken for a choice.
    if (parser.isSet(liveRefresh))
        options.fastLiveRefresh = fastLiveRefresh;
    options.language = language;
    // The window shows before the system is asked for its ports.
    options.portsAfterShow = true;

    tk::QtUi ui;
    // The options are moved into the dialog here, so every field has to be set above this line.
    CKESTRADlg dlg(ui, std::move(options));
    CommissioningRecords records(dlg, &ReportPdf::write);
    // Set before onInitDialog(), so the dialog already has its extension while it initialises.
    dlg.setExtension(&records);
    dlg.onInitDialog();
    // The language the window chose, with Qt's own texts (the buttons of
    // message boxes) in it, before anything is shown.
    tk::setLanguage(dlg.language());
    MainWindowView window(dlg, ui);
    window.addSessionMenu();
    window.openFitting();
    window.show();
    // Declared before `painted`, whose callback holds a reference to it. It stays null without
    // --script, and making it plays nothing: the steps begin when the callback calls start().
    std::unique_ptr<ScriptRunner> runner;
    if (parser.isSet(script))
        runner = std::make_unique<ScriptRunner>(dlg, window, parser.value(script));
    // The system's ports (and udev) are read once the window is painted, on
    // a timer, after a script's first step: a script that only quits ends
    // without the list.
    QTimer listPorts;
    listPorts.setSingleShot(true);
    QObject::connect(&listPorts, &QTimer::timeout, &window, [&dlg] { dlg.panel().onPortsMayHaveChanged(); });
    // windowHandle() gives a window only once the native one has been created, which show() has
    // done by now; before that the dereference would be of null. The callback refers to `runner`
    // and `listPorts`, so this object is declared after them and destroyed first.
    const AfterFirstPaint painted(*window.windowHandle(), [&runner, &listPorts] {
        if (runner)
            runner->start([&listPorts] { listPorts.start(0); });
        else
            listPorts.start(0);
    });
    window.startTimer();
    // The delay of 0 puts the opening into the event loop. The file name is captured by value
    // because the block has ended by the time the call runs, and the session menu it uses was
    // added before the window was shown.
    if (parser.isSet(replay)) {
        const QString file = parser.value(replay);
        QTimer::singleShot(0, &window, [&window, file] { window.sessionMenu()->openReplay(file); });
    }

    if (parser.isSet(offline))
        dlg.openOffline(parser.value(offline));

    return app.exec();
}

#include "app/CKESTRADlg.h"
#include "app/gui/MainWindowView.h"
#include "app/gui/ScriptRunner.h"
#include "app/main/DemoMode.h"
#include "toolkit/qt/FontResolver.h"
#include "toolkit/qt/QtUi.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace {

// Qt's own texts (the buttons of message boxes) in Chinese, as the rest of
// the program speaks.
void installChineseTranslations(QApplication &app)
{
    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(translator);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KESTRA"));
    QApplication::setApplicationVersion(QStringLiteral("1.5"));
    installChineseTranslations(app);
    QApplication::setFont(tk::resolveFont(QStringLiteral("MS Shell Dlg"), 9));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "KESTRA: configures and monitors a measuring light curtain over Modbus RTU on a serial line."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Start a simulated curtain on a pseudo-terminal inside the program and "
                                                 "list it first (address 65, 19200 baud, no parity)."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("List this device path too (for example a kestra-sim pseudo-terminal). "
                                                 "Repeatable."),
                                  QStringLiteral("path"));
    const QCommandLineOption script(QStringLiteral("script"),
                                    QStringLiteral("Play user actions separated by ';' (wait:MS, click:ID, "
                                                   "click:PAGE/ID, tab:N, menu:CMD, select:ID:N, edit:PAGE/ID:TEXT, "
                                                   "spin:PAGE/ID:DELTA, dblclick:PAGE/X,Y, accept, shot:FILE, quit)."),
                                    QStringLiteral("steps"));
    const QCommandLineOption liveRefresh(
        QStringLiteral("live-refresh"),
        QStringLiteral("How sampling polls the curtain: standard (one read per poll slot) or fast (the next read as "
                       "soon as the line is free). Remembered, like the menu item 设置 → 快速刷新."),
        QStringLiteral("fast|standard"));
    parser.addOptions({demo, port, script, liveRefresh});
    parser.process(app);

    AppOptions options;
    options.exeDir = QCoreApplication::applicationDirPath();
    std::unique_ptr<QObject> demoCurtain;
    if (parser.isSet(demo)) {
        QString path;
        demoCurtain = startDemoCurtain(&path);
        if (demoCurtain)
            options.extraPorts << path;
        else
            std::fprintf(stderr, "kestra: the demo curtain could not be started\n");
    }
    options.extraPorts << parser.values(port);
    if (parser.isSet(liveRefresh)) {
        const QString mode = parser.value(liveRefresh);
        if (mode != QLatin1String("fast") && mode != QLatin1String("standard")) {
            std::fprintf(stderr, "kestra: --live-refresh takes fast or standard, not %s\n", qPrintable(mode));
            return 1;
        }
        options.fastLiveRefresh = mode == QLatin1String("fast");
    }

    tk::QtUi ui;
    CKESTRADlg dlg(ui, std::move(options));
    dlg.OnInitDialog();
    MainWindowView window(dlg, ui);
    window.show();
    window.startTimer();

    std::unique_ptr<ScriptRunner> runner;
    if (parser.isSet(script)) {
        runner = std::make_unique<ScriptRunner>(dlg, window, parser.value(script));
        runner->start();
    }
    return app.exec();
}

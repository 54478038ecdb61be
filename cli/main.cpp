// kestra-cli: the program's core from a terminal, without a display.

#include "KestraVersion.h"
#include "cli/CliCommands.h"
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "cli/ExitCode.h"
#include "cli/TerminalText.h"
#include "setting/LanguageChoice.h"
#include "setting/ProgramSettings.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <memory>

namespace {

// Qt's own warnings (a socket notifier, a missing plugin) are not for the
// user of a command-line tool; with --verbose they are shown as they come.
bool gQtMessages = false;

void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (gQtMessages || type == QtFatalMsg)
        QTextStream(stderr) << "qt: " << message << Qt::endl;
}

// What is printed for a person is in the language of --lang, else the one
// the window remembers in KESTRA.ini, else the system's. kestra-cli only
// reads the window's choice: a --lang here is for this run.
tk::Language shownLanguage(const CliOptions &options, const SettingLocation &setting)
{
    return startLanguage(options.language, ProgramSettings::load(setting.folder).language(), QLocale::system());
}

// A command runs on Qt Core alone unless it paints: the report paints its
// PDF with Qt Gui's fonts, which need a platform: on Linux the offscreen
// one, which needs no display (the minimal one would leave the PDF without
// text); Windows' own platform needs no display and knows the system's
// fonts, and is the one the Windows package ships.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char *argv[], const CliOptions &options)
{
    const CliCommand *command = CliCommands::find(options.command);
    if (!command || !command->paints || options.help)
        return std::make_unique<QCoreApplication>(argc, argv);
#ifndef Q_OS_WIN
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietQtMessages);
    TerminalText::showUtf8();
    const QStringList args = TerminalText::arguments(argc, argv);
    if (args == QStringList{QStringLiteral("--version")}) {
        QTextStream(stdout) << "kestra-cli " KESTRA_VERSION << Qt::endl;
        return kExitDone;
    }
    CliOptions options;
    QString error;
    const bool parsed = CliOptions::parse(args, &options, &error);
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv, options);
    QCoreApplication::setApplicationName(QStringLiteral("kestra-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KESTRA_VERSION));
    if (!parsed) {
        QTextStream(stderr) << CliOptions::usageError(options.command, error);
        return kExitUsage;
    }
    if (options.help) {
        QTextStream(stdout) << CliOptions::usage(options.command);
        return kExitDone;
    }
    gQtMessages = options.verbose;
    const SettingLocation setting = CliSession::settingLocation(options);
    tk::setLanguage(shownLanguage(options, setting));
    CliSession::catchSignals();
    // parse() takes no command that is not in the table.
    return CliCommands::find(options.command)->run(options, setting);
}

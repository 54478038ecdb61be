// The program's command line as a user meets it on a terminal without a
// display: no DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM. Help,
// version and mistakes must be answered there without the GUI starting.

#include "KestraProgram.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The defaults stand for a failed run: a test that asserts NormalExit fails on an Outcome nobody
// filled in.
struct Outcome {
    int exitCode = -1;
    QProcess::ExitStatus status = QProcess::CrashExit;
    QString out;
    QString err;
};

// Starts from the system's environment and removes just the display variables, so library paths
// and the like still reach the program.
Outcome runWithoutDisplay(const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kestraProgram(), args);
    Outcome run;
    // A program that starts its GUI instead of answering would wait for events; it is killed after
    // 15 seconds and the untouched defaults are returned, with both texts empty.
    if (!process.waitForFinished(15000)) {
        process.kill();
        process.waitForFinished(3000);
        return run;
    }
    run.exitCode = process.exitCode();
    run.status = process.exitStatus();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class CommandLineTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp() skips the test's body, so a missing program is reported as such
    // and not as a failed run.
    void SetUp() override { ASSERT_TRUE(QFileInfo(kestraProgram()).isExecutable()); }
};

// Help must win wherever it stands: after another option, and after Qt's own -platform, which asks
// for a display that is not there.
TEST_F(CommandLineTest, HelpListsEveryOptionWithoutADisplay)
{
    for (const QStringList &args : {QStringList{"--help"}, QStringList{"-h"}, QStringList{"--demo", "--help"},
                                    QStringList{"-platform", "xcb", "--help"}}) {
        const Outcome run = runWithoutDisplay(args);
        ASSERT_EQ(run.status, QProcess::NormalExit) << args.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 0) << args.join(' ').toStdString();
        // The placeholders are part of the match, so changing how an option's value is written in
        // the help fails here too.
        for (const char *option :
             {"--demo", "--port <path>", "--script <steps>", "--live-refresh <fast|standard>", "--version", "--help"})
            EXPECT_TRUE(run.out.contains(QLatin1String(option))) << option << " in " << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1String("Usage: "))) << run.out.toStdString();
    }
}

// Every --script step the developer's guide shows is in the help too.
TEST_F(CommandLineTest, HelpListsTheScriptStepsTheDevelopersGuideShows)
{
    QFile readme(QStringLiteral(KESTRA_SOURCE_DIR "/docs/development.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    // simplified() turns line breaks and runs of spaces into single spaces, so the search does not
    // depend on where the guide wraps its lines. The help text gets the same treatment.
    const QString text = QString::fromUtf8(readme.readAll()).simplified();
    const qsizetype from = text.indexOf(QStringLiteral("`--script` can drive them"));
    ASSERT_GE(from, 0);
    // The list of steps is a single sentence, taken up to the first full stop followed by a space;
    // a step described after that is not checked.
    const QString sentence = text.mid(from, text.indexOf(QStringLiteral(". "), from) - from);
    const QString help = runWithoutDisplay({"--help"}).out.simplified();
    // Captures the verb alone: `history-open:FILE` gives history-open, and `quit` is taken whole.
    // The quoted `--script` that opens the sentence matches as well and is counted.
    static const QRegularExpression step(QStringLiteral("`([a-z-]+)(:[^`]*)?`"));
    int steps = 0;
    for (auto it = step.globalMatch(sentence); it.hasNext(); ++steps) {
        const QString verb = it.next().captured(1);
        EXPECT_TRUE(help.contains(verb)) << verb.toStdString();
    }
    // Keeps the loop from passing on nothing when the guide's wording or quoting changes and the
    // pattern finds few matches.
    EXPECT_GE(steps, 10) << sentence.toStdString();
}

// The whole output is compared, so an extra line on standard output fails the test, and the
// expected text has to change with the program's version.
TEST_F(CommandLineTest, VersionIsTheProgramsWithoutADisplay)
{
    const Outcome run = runWithoutDisplay({"--version"});
    ASSERT_EQ(run.status, QProcess::NormalExit) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    // A Windows console program ends its lines with CR LF.
#ifdef Q_OS_WIN
    EXPECT_EQ(run.out, "KESTRA 1.5\r\n");
#else
    EXPECT_EQ(run.out, "KESTRA 1.5\n");
#endif
}

TEST_F(CommandLineTest, MistakesEndWithOneAndAMessageWithoutADisplay)
{
    struct Case {
        QStringList args;
        const char *message;
    };
    // Covers an unknown long option, a missing value, a value outside the allowed set and an
    // unknown short option after a valid one. The parser names options without their dashes when
    // unknown, but with them when a value is missing.
    const Case cases[] = {
        {{"--no-such-option"}, "Unknown option 'no-such-option'"},
        {{"--port"}, "Missing value after '--port'"},
        {{"--live-refresh", "quick"}, "--live-refresh takes fast or standard, not quick"},
        {{"--demo", "-x"}, "Unknown option 'x'"},
    };
    for (const Case &c : cases) {
        const Outcome run = runWithoutDisplay(c.args);
        // Qt aborts when it finds no display to use, which shows as a crash and not as exit code
        // 1.
        ASSERT_EQ(run.status, QProcess::NormalExit) << c.args.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.exitCode, 1) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << c.message << " in " << run.err.toStdString();
        // A complaint about the display would mean that the GUI was started before the arguments
        // were checked.
        EXPECT_FALSE(run.err.contains(QLatin1String("display"))) << run.err.toStdString();
    }
}

} // namespace

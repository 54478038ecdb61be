// The shell completions kestra-cli ships (bash, zsh, PowerShell) offer every
// command and each command's options of the tables the parser reads, and
// never the tests' own; the bash one completes as a user types.

#include "cli/CliCommands.h"
#include "cli/CliOptionTable.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Returns an empty string when the file cannot be opened, so the caller has to check for emptiness
// before searching the text.
QString completion(const char *name)
{
    QFile file(QStringLiteral(KESTRA_SOURCE_DIR "/resources/completion/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool names(const QString &text, const QString &word)
{
    // A lowercase letter or hyphen on either side makes it a different word: "--field" is not
    // found inside "--fields", nor "read" inside "--read". Digits, spaces, quotes and line breaks
    // all end a word.
    return text.contains(
        QRegularExpression(QStringLiteral("(^|[^a-z-])%1([^a-z-]|$)").arg(QRegularExpression::escape(word))));
}

TEST(Completion, EveryFileOffersEveryCommandAndOptionButTheHiddenOnes)
{
    for (const char *file : {"kestra-cli.bash", "_kestra-cli", "kestra-cli.ps1"}) {
        SCOPED_TRACE(file);
        const QString text = completion(file);
        ASSERT_FALSE(text.isEmpty());
        for (const CliCommand &command : CliCommands::all()) {
            EXPECT_TRUE(names(text, QLatin1String(command.name))) << command.name;
            // The options are one space-separated string without dashes; skipping empty parts
            // means a command with no options adds no checks.
            for (const QString &own : QString::fromLatin1(command.options).split(' ', Qt::SkipEmptyParts))
                EXPECT_TRUE(names(text, QStringLiteral("--") + own)) << command.name << " --" << own.toStdString();
        }
        // Comparing for equality checks both directions: a visible option that is missing fails,
        // and so does a hidden one that appears.
        for (const CliOption &option : CliOptionTable::all())
            EXPECT_EQ(names(text, QStringLiteral("--") + QLatin1String(option.name)), !option.hidden) << option.name;
    }
}

// What bash offers after each line typed so far.
TEST(Completion, BashCompletesCommandsOptionsAndValues)
{
    // The offers are compared as one string, so their order counts too.
    const struct {
        QStringList words; // the last is the word being completed
        const char *offered;
    } cases[] = {
        {{"re"}, "read report replay registers"},
        {{"--lang", "en", "wa"}, "watch"},
        {{"read", "--ad"}, "--address"},
        {{"watch", "--f"}, "--fields --follow-adapter"},
        {{"read", "--baud", ""}, "9600 19200 38400"},
        {{"find", "--parity", "e"}, "even"},
        {{"read", "d"}, "discrete diagnostics"},
        {{"doctor", "--a"}, "--address --apply"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.words.join(' ').toStdString());
        QStringList quoted;
        // The quotes keep an empty word as an array element; without them the "--baud" case would
        // lose the word being completed.
        for (const QString &word : c.words)
            quoted << QLatin1Char('"') + word + QLatin1Char('"');
        // Index 0 of COMP_WORDS is the program name, so the word count is also the last word's
        // index: {"read", "--ad"} gives COMP_CWORD=2.
        const QString script =
            QStringLiteral("source \"%1\"; COMP_WORDS=(kestra-cli %2); COMP_CWORD=%3; _kestra_cli; "
                           "echo \"${COMPREPLY[*]}\"")
                .arg(QStringLiteral(KESTRA_SOURCE_DIR "/resources/completion/kestra-cli.bash"), quoted.join(' '))
                .arg(c.words.size());
        QProcess bash;
        bash.start(QStringLiteral("bash"), {QStringLiteral("-c"), script});
        ASSERT_TRUE(bash.waitForFinished(10000));
        EXPECT_EQ(QString::fromUtf8(bash.readAllStandardOutput()).trimmed().toStdString(), c.offered)
            << bash.readAllStandardError().toStdString();
    }
}

} // namespace

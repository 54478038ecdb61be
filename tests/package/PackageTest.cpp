// The Debian package as scripts/package.sh makes it from this build: its
// contents unpacked into a scratch root (dpkg-deb -x), its control fields,
// its desktop entry checked by desktop-file-validate, and the programs from
// the unpacked root answering for themselves.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What a finished program left behind. exitCode stays -1 unless the program ended by itself, so a
// crash, a timeout or a failed start can never pass for success.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end and blocks meanwhile, for up to five minutes by default. A program
// that cannot be started also makes waitForFinished() return false, so it is reported as not
// finished too.
Outcome run(const QString &program, const QStringList &args, int timeoutMs = 300000)
{
    QProcess process;
    process.start(program, args);
    Outcome outcome;
    if (!process.waitForFinished(timeoutMs)) {
        // The short wait after the kill lets the process end before its QProcess is destroyed.
        process.kill();
        process.waitForFinished(3000);
        outcome.err = QStringLiteral("did not finish: ") + program;
        return outcome;
    }
    // After a crash the exit code means nothing, so it is not taken over.
    if (process.exitStatus() == QProcess::NormalExit)
        outcome.exitCode = process.exitCode();
    outcome.out = QString::fromUtf8(process.readAllStandardOutput());
    outcome.err = QString::fromUtf8(process.readAllStandardError());
    return outcome;
}

// One package for the whole suite: making it packs and compresses the programs.
class PackageTest : public ::testing::Test {
protected:
    // Runs once, before the first test. It only records how the packing and unpacking went;
    // SetUp() turns a failure into a failed assertion in each test.
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        const Outcome made = run(QStringLiteral(KESTRA_SOURCE_DIR "/scripts/package.sh"),
                                 {QStringLiteral(KESTRA_BINARY_DIR), s_dir->filePath(QStringLiteral("out"))});
        s_made = new Outcome(made);
        // The script has to print the package's path as its last line. Trimming comes first, since
        // a final newline would otherwise make the last section empty.
        s_deb = made.out.trimmed().section(QLatin1Char('\n'), -1);
        if (made.exitCode == 0)
            s_unpacked = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), s_deb, root()}).exitCode == 0;
    }
    // Deleting the QTemporaryDir removes the package and the unpacked root with it, so no path
    // from inRoot() holds after this.
    static void TearDownTestSuite()
    {
        delete s_made;
        delete s_dir;
    }
    void SetUp() override
    {
        // The script's result is checked before the unpacking, because s_unpacked is also false
        // when the script failed and would hide the cause. A failed assertion here keeps the
        // test's body from running.
        ASSERT_EQ(s_made->exitCode, 0) << s_made->err.toStdString();
        ASSERT_TRUE(s_unpacked) << s_deb.toStdString();
    }
    static QString root() { return s_dir->filePath(QStringLiteral("root")); }
    // The path is appended as it stands, so it must begin with a slash.
    static QString inRoot(const QString &path) { return root() + path; }
    // Asked for a single field, dpkg-deb prints its value without the name. The exit code is not
    // looked at: a field that is absent gives empty text, which fails the comparison.
    static QString field(const QString &name)
    {
        return run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_deb, name}).out.trimmed();
    }

    // Static because gtest builds a new PackageTest for each test, while the package is made once.
    // The pointers let the directory live from SetUpTestSuite() to TearDownTestSuite().
    static inline QTemporaryDir *s_dir = nullptr;
    static inline Outcome *s_made = nullptr;
    static inline QString s_deb;
    static inline bool s_unpacked = false;
};

TEST_F(PackageTest, NamedAndVersionedAfterTheProject)
{
    // Sections 0 to 1 are the name and the version; the architecture after the second underscore
    // is left open.
    EXPECT_EQ(QFileInfo(s_deb).fileName().section(QLatin1Char('_'), 0, 1), QStringLiteral("kestra_1.5"));
    EXPECT_EQ(field(QStringLiteral("Package")), QStringLiteral("kestra"));
    EXPECT_EQ(field(QStringLiteral("Version")), QStringLiteral("1.5"));
    const QString depends = field(QStringLiteral("Depends"));
    // Looks for part of the text, so a version bound or a longer name such as libqt6core6t64
    // passes as well.
    for (const char *package : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6serialport6", "fonts-noto-cjk"})
        EXPECT_TRUE(depends.contains(QLatin1String(package))) << package << " in " << depends.toStdString();
}

TEST_F(PackageTest, HoldsTheProgramsTheDefaultsAndTheIcon)
{
    for (const char *program : {"/usr/bin/kestra", "/usr/bin/kestra-cli", "/usr/bin/kestra-sim"})
        EXPECT_TRUE(QFileInfo(inRoot(QLatin1String(program))).isExecutable()) << program;
    for (const char *file : {"Calibration.ini", "Contact.ini", "KESTRA.ini", "帮助文件.pdf", "Help-en.pdf"}) {
        // One of the names is Chinese, so the literals are read as UTF-8 and not as Latin-1.
        const QFileInfo shipped(inRoot(QStringLiteral("/usr/share/kestra/") + QString::fromUtf8(file)));
        EXPECT_TRUE(shipped.isFile() && shipped.size() > 0) << file;
    }
    for (const int size : {16, 32, 48, 256}) {
        // The single argument fills both places of %1, giving 16x16 for 16. An icon that is
        // missing or cannot be decoded is a null image of size 0 x 0 and fails the comparison.
        const QImage icon(inRoot(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/kestra.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    }
    QFile svg(inRoot(QStringLiteral("/usr/share/icons/hicolor/scalable/apps/kestra.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray vectors = svg.readAll();
    EXPECT_TRUE(vectors.contains("<svg") && vectors.contains("viewBox=\"0 0 64 64\""))
        << vectors.left(300).toStdString();
    // size() is 0 for a missing file, so this one check covers both presence and content.
    for (const char *program : {"kestra", "kestra-cli", "kestra-sim"})
        EXPECT_GT(QFileInfo(inRoot(QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(QLatin1String(program)))).size(),
                  0)
            << program;
    // kestra-cli's completions where bash-completion and zsh look, its guide
    // and the schema of its JSON beside the copyright.
    for (const char *file :
         {"/usr/share/bash-completion/completions/kestra-cli", "/usr/share/zsh/vendor-completions/_kestra-cli",
          "/usr/share/doc/kestra/cli.md", "/usr/share/doc/kestra/kestra-cli.schema.json"})
        EXPECT_GT(QFileInfo(inRoot(QLatin1String(file))).size(), 0) << file;
}

// The manual pages read as the help does: Chinese words as written (with
// their English), every command of kestra-cli a paragraph of its own, then
// each command's description, the exit status, the files, examples and
// related pages; the tests' own option is not named.
TEST_F(PackageTest, ManualPagesKeepTheChineseAndTheCommandList)
{
    // Without man the test is skipped, whereas the validators further down are required and fail
    // their tests when absent.
    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        GTEST_SKIP() << "man is not installed";
    // Started directly and not through run(), which has no way to set the environment.
    QProcess man;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A UTF-8 locale is needed for man to write Chinese characters. The fixed width below keeps
    // line breaks from depending on the terminal.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("MANWIDTH"), QStringLiteral("100"));
    man.setProcessEnvironment(environment);
    man.start(QStringLiteral("man"),
              {QStringLiteral("-l"), inRoot(QStringLiteral("/usr/share/man/man1/kestra-cli.1.gz"))});
    ASSERT_TRUE(man.waitForFinished(60000));
    const QString page = QString::fromUtf8(man.readAllStandardOutput());
    // Justified lines may widen a space: the words are compared, not the spaces.
    EXPECT_TRUE(page.simplified().contains(QStringLiteral("设置 → 快速刷新"))) << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("??"))) << page.toStdString();
    // Finds markers left unreplaced in the text, such as one beginning {menu. Other braces pass,
    // as in the {"code": N, ...} looked for below.
    EXPECT_FALSE(page.contains(QRegularExpression(QStringLiteral("\\{(menu|popup|control|fields)"))))
        << page.toStdString();
    EXPECT_TRUE(page.simplified().contains(QStringLiteral("设置 → 快速刷新 (Settings → Fast refresh)")));
    // The newlines on both sides ask for a heading alone on its line at the left margin, so the
    // same word within a paragraph does not count.
    for (const char *section : {"\nCOMMANDS\n", "\nEXIT STATUS\n", "\nFILES\n", "\nEXAMPLES\n", "\nSEE ALSO\n"})
        EXPECT_TRUE(page.contains(QLatin1String(section))) << section;
    EXPECT_TRUE(page.simplified().contains(QStringLiteral("a list's item as {\"code\": N, \"text\": \"...\"}")));
    // Searched in the page as laid out, so this command has to stand unbroken on one line.
    EXPECT_TRUE(page.contains(QStringLiteral("kestra-cli read measurement --port")));
    EXPECT_FALSE(page.contains(QStringLiteral("tick-ms"))) << page.toStdString();
    // Each command's synopsis starts a line, its brief on the next.
    for (const char *synopsis :
         {"ports [--json]", "find [--baud START] [--all] [--json]", "save FILE", "report FILE.pdf", "watch [--fields"})
        EXPECT_TRUE(page.contains(QStringLiteral("\n       ") + QLatin1String(synopsis))) << synopsis;
}

// The programs from the unpacked root, as the menu's command starts them:
// no display is needed to ask them who they are.
TEST_F(PackageTest, ProgramsAnswerFromTheUnpackedRoot)
{
    // The whole output is compared, newline included, so an extra line on standard output fails. A
    // program that does not start gives empty output and fails as well.
    EXPECT_EQ(run(inRoot(QStringLiteral("/usr/bin/kestra")), {QStringLiteral("--version")}).out,
              QStringLiteral("KESTRA 1.5\n"));
    EXPECT_EQ(run(inRoot(QStringLiteral("/usr/bin/kestra-cli")), {QStringLiteral("--version")}).out,
              QStringLiteral("kestra-cli 1.5\n"));
    EXPECT_EQ(run(inRoot(QStringLiteral("/usr/bin/kestra-sim")), {QStringLiteral("--version")}).out,
              QStringLiteral("kestra-sim 1.5\n"));
}

TEST_F(PackageTest, DesktopEntryIsValidAndNamedInChineseAndEnglish)
{
    const QString entry = inRoot(QStringLiteral("/usr/share/applications/kestra.desktop"));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is not installed";
    const Outcome checked = run(validator, {entry});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    // Exit code 0 is not enough: a remark that leaves the code at 0 still shows in the output.
    EXPECT_TRUE(checked.out.isEmpty()) << checked.out.toStdString();

    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Split into lines so that the entries match whole: Exec=kestra-cli would not pass for
    // Exec=kestra.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (const char *line :
         {"Name=KESTRA Light Curtain Configurator", "Name[zh_CN]=KESTRA测量光栅控制软件", "Exec=kestra", "Icon=kestra"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line;
}

TEST_F(PackageTest, AppStreamEntryIsValidAndCarriesTheVersion)
{
    const QString metainfo = inRoot(QStringLiteral("/usr/share/metainfo/example.norvale.kestra.metainfo.xml"));
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    ASSERT_FALSE(validator.isEmpty()) << "appstreamcli (appstream) is not installed";
    // --no-net keeps the validator from fetching the addresses in the file, so the result does not
    // depend on a connection.
    const Outcome checked = run(validator, {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    // The tag is left open after the version so that further attributes may follow.
    EXPECT_TRUE(xml.contains("<release version=\"1.5\"")) << xml.toStdString();
    // The id must be the file name of the desktop entry that the package installs, kestra.desktop.
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">kestra.desktop</launchable>"));
    // A software centre shows the main window, captioned in both languages.
    EXPECT_TRUE(xml.contains("<screenshot type=\"default\">")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<caption>") && xml.contains("<caption xml:lang=\"zh-CN\">")) << xml.toStdString();
    // Only the end of the image's address is compared, which leaves its location free to change.
    EXPECT_TRUE(xml.contains("main-window.png</image>")) << xml.toStdString();
}

// Debian's own checks of the package: no error (warnings are shown).
TEST_F(PackageTest, LintianFindsNoError)
{
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    ASSERT_FALSE(lintian.isEmpty()) << "lintian is not installed";
    // A limit of 0 makes lintian print every occurrence of a tag instead of cutting repeats short,
    // so a failure shows the full list.
    const Outcome checked = run(lintian, {QStringLiteral("--tag-display-limit"), QStringLiteral("0"), s_deb});
    EXPECT_EQ(checked.exitCode, 0) << checked.out.toStdString() << checked.err.toStdString();
    // Lintian starts an error's line with E: and a warning's with W:, so warnings alone do not
    // fail here.
    EXPECT_FALSE(checked.out.contains(QStringLiteral("E: "))) << checked.out.toStdString();
}

} // namespace

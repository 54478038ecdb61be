// The folders are layers: a source file includes only from folders of lower
// layers (or its own folder), so no include runs back up and no two folders
// lean on each other. A new folder must be given its layer here.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Bottom up. A subfolder named here is a layer of its own; any other
// subfolder belongs to its parent's layer.
const std::vector<std::pair<const char *, int>> kLayers = {
    {"model", 0},
    {"files", 0},
    {"toolkit", 0},
    {"link", 0},
    {"setting", 1},
    {"resources", 1},
    {"sim", 1},
    {"record", 1},
    {"engine", 2},
    {"pages", 3},
    {"paramfile", 4},
    {"monitor", 4},
    {"report", 5},
    {"session", 5},
    {"window", 6},
    // The Qt rendering and the programs.
    {"report/pdf", 7},
    {"resources/gui", 7},
    {"toolkit/qt", 8},
    {"app/monitor", 8},
    {"app/replay", 8},
    {"app/gui", 9},
    {"resources/icon", 9},
    {"resources/guide", 9},
    {"app/main", 10},
    {"cli", 10},
};

// The folders of the program's sources; tests, benchmarks and fuzzers sit
// on top of everything.
const char *const kSourceFolders[] = {"app",     "cli",   "engine",    "files",  "link",      "model",
                                      "monitor", "pages", "paramfile", "record", "report",    "resources",
                                      "session", "setting", "sim",     "toolkit", "window"};

// The layer unit a path inside the tree belongs to: the longest folder of
// the table it starts with.
const std::pair<const char *, int> *unitOf(const QString &path)
{
    const std::pair<const char *, int> *best = nullptr;
    for (const auto &entry : kLayers) {
        const QString folder = QString::fromLatin1(entry.first) + QLatin1Char('/');
        if (path.startsWith(folder) && (!best || qstrlen(entry.first) > qstrlen(best->first)))
            best = &entry;
    }
    return best;
}

struct Include {
    QString file;
    QString included;
};

std::vector<Include> programIncludes()
{
    const QString root = QStringLiteral(KESTRA_SOURCE_DIR) + QLatin1Char('/');
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+/[^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    std::vector<Include> out;
    for (const char *folder : kSourceFolders) {
        QDirIterator it(root + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();)
                out.push_back({path.mid(root.size()), match.next().captured(1)});
        }
    }
    return out;
}

bool isProgramFolder(const QString &included)
{
    for (const char *folder : kSourceFolders)
        if (included.startsWith(QLatin1String(folder) + QLatin1Char('/')))
            return true;
    return false;
}

} // namespace

TEST(LayerTest, EveryFolderHasALayer)
{
    const std::vector<Include> includes = programIncludes();
    ASSERT_GT(includes.size(), 500u) << "the sources were not found";
    for (const Include &inc : includes)
        EXPECT_TRUE(unitOf(inc.file)) << inc.file.toStdString();
}

TEST(LayerTest, IncludesPointOnlyDown)
{
    QStringList upward;
    for (const Include &inc : programIncludes()) {
        if (!isProgramFolder(inc.included))
            continue; // Qt's own headers with a folder, generated files
        const auto *from = unitOf(inc.file);
        const auto *to = unitOf(inc.included);
        if (!from || !to || from == to)
            continue;
        if (to->second >= from->second)
            upward << inc.file + QStringLiteral(" -> ") + inc.included;
    }
    EXPECT_TRUE(upward.isEmpty()) << upward.join(QLatin1Char('\n')).toStdString();
}

// The window and kestra-cli are two front ends on the same session: neither
// reaches into the other.
TEST(LayerTest, TheFrontEndsStandApart)
{
    const auto within = [](const QString &path, std::initializer_list<const char *> folders) {
        for (const char *folder : folders)
            if (path.startsWith(QLatin1String(folder) + QLatin1Char('/')))
                return true;
        return false;
    };
    QStringList across;
    for (const Include &inc : programIncludes()) {
        const bool fromCli = within(inc.file, {"cli"});
        const bool toWindow = within(inc.included, {"window", "app"});
        const bool fromWindow = within(inc.file, {"window", "app"});
        if ((fromCli && toWindow) || (fromWindow && within(inc.included, {"cli"})))
            across << inc.file + QStringLiteral(" -> ") + inc.included;
    }
    EXPECT_TRUE(across.isEmpty()) << across.join(QLatin1Char('\n')).toStdString();
}

// kestra-cli's words are English; every Chinese text it prints is the
// core's (boxes, pages, results) or the window's own names from its
// resources, so a rewording in the core reaches both front ends.
TEST(LayerTest, TheCommandLineWritesNoChineseText)
{
    const QRegularExpression comment(QStringLiteral("//[^\\n]*"));
    const QRegularExpression chineseInQuotes(QStringLiteral("\"[^\"\\n]*[\\x{4e00}-\\x{9fff}][^\"\\n]*\""));
    QStringList found;
    QDirIterator it(QStringLiteral(KESTRA_SOURCE_DIR "/cli"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString code = QString::fromUtf8(file.readAll()).remove(comment);
        for (auto match = chineseInQuotes.globalMatch(code); match.hasNext();)
            found << file.fileName() + QStringLiteral(": ") + match.next().captured(0);
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

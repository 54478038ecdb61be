// The folders are layers, as layers.txt lists them: a source file includes
// only from folders of lower layers (or its own folder), so no include runs
// back up and no two folders lean on each other. The folders are the
// tree's: a new folder with sources fails here until layers.txt gives it
// its layer.

#include "support/SourceTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using sourceTree::kRoot;
using sourceTree::Layers;
using sourceTree::linesOf;
using sourceTree::programFolders;
using sourceTree::sourcesOf;
using sourceTree::wordsOf;

// A layer unit: a folder of layers.txt and the line it is on.
struct Unit {
    QString folder;
    int level = 0;
};

const std::vector<Unit> &units()
{
    static const std::vector<Unit> all = [] {
        std::vector<Unit> out;
        const std::vector<QStringList> &levels = Layers::file().levels;
        for (int level = 0; level < int(levels.size()); ++level)
            for (const QString &folder : levels[level])
                out.push_back({folder, level});
        return out;
    }();
    return all;
}

// The layer unit a path inside the tree belongs to: the longest folder of
// layers.txt it starts with.
const Unit *unitOf(const QString &path)
{
    const Unit *best = nullptr;
    for (const Unit &unit : units())
        if (path.startsWith(unit.folder + QLatin1Char('/')) && (!best || unit.folder.size() > best->folder.size()))
            best = &unit;
    return best;
}

struct Include {
    QString file;
    QString included;
};

std::vector<Include> programIncludes()
{
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+/[^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    std::vector<Include> out;
    for (const QString &folder : programFolders()) {
        for (const QString &path : sourcesOf(folder)) {
            QFile file(kRoot + path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();)
                out.push_back({path, match.next().captured(1)});
        }
    }
    return out;
}

bool isProgramFolder(const QString &included)
{
    static const QStringList folders = programFolders();
    return std::any_of(folders.begin(), folders.end(),
                       [&](const QString &folder) { return included.startsWith(folder + QLatin1Char('/')); });
}

// The picture of the layers in docs/development.md, top down: the folders
// that start each line of the indented block after "...an include only
// ever points down:".
std::vector<QStringList> drawnLayers()
{
    std::vector<QStringList> rows;
    bool inPicture = false;
    for (const QString &line : linesOf(kRoot + QStringLiteral("docs/development.md"))) {
        if (line.endsWith(QLatin1String("an include only ever points down:"))) {
            inPicture = true;
            continue;
        }
        if (!inPicture)
            continue;
        if (!line.startsWith(QLatin1String("    "))) {
            if (rows.empty() && line.trimmed().isEmpty())
                continue; // the blank line before it
            break;
        }
        QStringList folders;
        for (const QString &word : wordsOf(line)) {
            if (!word.endsWith(QLatin1Char('/')))
                break;
            folders << word.chopped(1);
        }
        rows.push_back(folders);
    }
    return rows;
}

} // namespace

TEST(LayerTest, TheLayersNameFoldersOfTheTree)
{
    const Layers &layers = Layers::file();
    ASSERT_GT(layers.levels.size(), 5u) << "layers.txt was not read";
    QStringList named = layers.outside;
    for (const Unit &unit : units()) {
        EXPECT_TRUE(QFileInfo(kRoot + unit.folder).isDir()) << unit.folder.toStdString() << "/ is not in the tree";
        named << unit.folder;
    }
    for (const QString &folder : named)
        EXPECT_EQ(named.count(folder), 1) << folder.toStdString() << "/ is named twice";
}

// Every source of the tree lies in a folder of layers.txt or in one outside
// the layers: a new folder is found without being named anywhere.
TEST(LayerTest, EveryFolderHasALayer)
{
    const QStringList folders = programFolders();
    ASSERT_TRUE(folders.contains(QStringLiteral("engine"))) << "the sources were not found";
    QStringList unplaced;
    for (const QString &folder : folders)
        for (const QString &file : sourcesOf(folder))
            if (!unitOf(file))
                unplaced << QFileInfo(file).path() + QLatin1Char('/');
    unplaced.removeDuplicates();
    EXPECT_TRUE(unplaced.isEmpty()) << "sources without a line in layers.txt: "
                                    << unplaced.join(QStringLiteral(", ")).toStdString();
}

// The developer's guide draws the layers of layers.txt, top down, each
// line's folders in any order.
TEST(LayerTest, TheDevelopersGuideDrawsTheLayers)
{
    // Each line as its folders in name order.
    const auto lines = [](std::vector<QStringList> rows) {
        std::vector<std::string> out;
        for (QStringList &row : rows) {
            row.sort();
            out.push_back(row.join(QLatin1Char(' ')).toStdString());
        }
        return out;
    };
    std::vector<QStringList> drawn = drawnLayers();
    std::reverse(drawn.begin(), drawn.end());
    EXPECT_EQ(lines(drawn), lines(Layers::file().levels));
}

TEST(LayerTest, IncludesPointOnlyDown)
{
    QStringList upward;
    for (const Include &inc : programIncludes()) {
        if (!isProgramFolder(inc.included))
            continue; // Qt's own headers with a folder, generated files
        const Unit *from = unitOf(inc.file);
        const Unit *to = unitOf(inc.included);
        if (!from || !to || from == to)
            continue;
        if (to->level >= from->level)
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

#pragma once

// The tree's sources and its layers as layers.txt writes them, for the
// tests that read the code itself: the folders are found in the tree, so a
// new top-level folder is checked without being named in a test.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <vector>

namespace sourceTree {

// The tree's root, with a slash at its end.
inline const QString kRoot = QStringLiteral(KESTRA_SOURCE_DIR "/");

inline QStringList linesOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
}

inline QStringList wordsOf(const QString &line)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return line.split(space, Qt::SkipEmptyParts);
}

// layers.txt: the folders of each layer, bottom up, and those outside them
// (the tests, the benchmarks and the fuzzers, which stand on all of them).
struct Layers {
    std::vector<QStringList> levels;
    QStringList outside;

    static const Layers &file()
    {
        static const Layers layers = [] {
            Layers read;
            for (const QString &line : linesOf(kRoot + QStringLiteral("layers.txt"))) {
                if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                    continue;
                if (line.startsWith(QLatin1String("outside:")))
                    read.outside = wordsOf(line.mid(8));
                else
                    read.levels.push_back(wordsOf(line));
            }
            return read;
        }();
        return layers;
    }
};

// The sources below a folder of the tree, by their paths inside it.
inline QStringList sourcesOf(const QString &folder)
{
    QStringList out;
    QDirIterator it(kRoot + folder, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(kRoot.size());
    return out;
}

// The top-level folders of the tree that hold sources, but for build
// folders: the program's and those outside the layers.
inline QStringList treeFolders()
{
    QStringList out;
    for (const QString &folder : QDir(kRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = kRoot + folder;
        const bool buildFolder = QFileInfo::exists(path + QStringLiteral("/CMakeCache.txt")) ||
                                 QDir(path) == QDir(QStringLiteral(KESTRA_BINARY_DIR));
        if (!buildFolder && !sourcesOf(folder).isEmpty())
            out << folder;
    }
    return out;
}

// The program's top-level folders: the tree's, but those layers.txt sets
// outside the layers.
inline QStringList programFolders()
{
    QStringList out = treeFolders();
    out.removeIf([](const QString &folder) { return Layers::file().outside.contains(folder); });
    return out;
}

} // namespace sourceTree

// Any bytes as an INI file. Writing one key and saving must keep every
// other line of the file as it was, byte for byte but for a missing line end
// on the last line; the key must read back with the value written; and the
// file must read the same through a second load.

#include "FuzzInput.h"

#include "setting/PrivateProfile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

struct Entry {
    const char *section;
    const char *key;
};

// The program's own entries, a name in another case, and one of neither.
constexpr Entry kEntries[] = {
    {"通信参数", "波特率"},
    {"通信参数", "地址"},
    {"通信参数", "校验"},
    {"Holding Registers", "12288 "},
    {"holding registers", "12343"},
    {"Light Number", "16386 "},
    {"Log", "KeepDays"},
    {"log", "MAXFOLDERMB"},
    {"x", "y"},
};

const QString &iniPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/fuzz.ini");
    return path;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lines without their line ends ("\n" or "\r\n").
QList<QByteArray> linesOf(const QByteArray &data)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype lf = data.indexOf('\n', start);
        if (lf < 0)
            lf = data.size();
        qsizetype end = lf;
        if (end > start && lf < data.size() && data.at(end - 1) == '\r')
            --end;
        lines.append(data.mid(start, end - start));
        start = lf + 1;
    }
    return lines;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The new file is the old one with one stretch changed: at most one old
// line (the key's) replaced by at most two new ones (a section and its key).
void checkOtherLinesKept(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> a = linesOf(before), b = linesOf(after);
    qsizetype prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    if (a.size() - prefix - suffix > 1 || b.size() - prefix - suffix > 2)
        fail("a line other than the written key changed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput in(data, size);
    const Entry &entry = kEntries[in.byte() % std::size(kEntries)];
    const QString value = QString::number(in.byte() * 256 + in.byte());
    const QByteArray before = in.rest();
    {
        QFile file(iniPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(before) != before.size())
            fail("cannot write the input file");
    }

    const QString section = QString::fromUtf8(entry.section), key = QString::fromUtf8(entry.key);
    PrivateProfile profile(iniPath());
    profile.writeString(section, key, value);
    if (!profile.save().ok())
        fail("the save failed");

    const QByteArray after = fileBytes(iniPath());
    checkOtherLinesKept(before, after);
    const PrivateProfile again(iniPath());
    if (again.readString(section, key) != value)
        fail("the written key does not read back");
    if (profile.readString(section, key) != value)
        fail("the key reads otherwise in memory than on disk");
    return 0;
}

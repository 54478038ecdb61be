/*
 * Checks how PrivateProfile reads keys from an INI file and what it leaves of that file after a
 * save. Reads are compared as text, while the results of a save are mostly compared as raw bytes,
 * because line ends, blanks and undecodable bytes have to survive it. The file is put on disk
 * before the profile is built on its path, and writeString() is followed by save() before the disk
 * is looked at. Where a saved value is read back, a new profile is built for it, so the answer
 * comes from the file.
 */
#include "setting/PrivateProfile.h"
#include "setting/Gbk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

namespace {

class PrivateProfileTest : public ::testing::Test {
protected:
    // Must stay declared before path, whose initializer uses it. GoogleTest builds a new fixture
    // for each test, so each gets an empty folder, which is removed with the fixture.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Test.ini"));

    void writeFile(const QByteArray &bytes)
    {
        QFile file(path);
        // WriteOnly empties an existing file, so a loop can call this once per case. Without the
        // Text flag, "\r\n" and "\n" reach the disk as given. A failed ASSERT leaves just this
        // helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes() const
    {
        // A file that cannot be opened gives the same empty array as an empty file.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

struct ReadCase {
    const char *name;
    const char *file; // UTF-8 here, GBK on disk
    const char *section;
    const char *key;
    const char *expected; // nullptr: the key is missing
};

// Where names repeat, the first one wins. Blanks around a value are dropped unless quotes hold
// them, and the first '=' ends the key, so "Expr=a=b" reads as "a=b".
const ReadCase kReadCases[] = {
    {"plain", "[通信参数]\r\n波特率=9600 \r\n", "通信参数", "波特率", "9600"},
    {"names ignore case", "[Comm]\r\nBaudRate=9600\r\n", "COMM", "baudrate", "9600"},
    {"blanks around names and value", "  [ Comm ]  \r\n\t Baud \t=  9600  \r\n", "Comm", "Baud", "9600"},
    {"LF line ends", "[Comm]\nBaud=1\nAddr=2\n", "Comm", "Addr", "2"},
    {"last line without line end", "[Comm]\r\nBaud=38400", "Comm", "Baud", "38400"},
    {"quotes stripped", "[Comm]\r\nName=\" a b \"\r\n", "Comm", "Name", " a b "},
    {"empty value", "[Comm]\r\nBaud=\r\n", "Comm", "Baud", ""},
    {"value holding '='", "[Comm]\r\nExpr=a=b\r\n", "Comm", "Expr", "a=b"},
    {"first of two sections", "[Comm]\r\nBaud=1\r\n[Comm]\r\nBaud=2\r\n", "Comm", "Baud", "1"},
    {"first of two keys", "[Comm]\r\nBaud=1\r\nbaud=2\r\n", "Comm", "Baud", "1"},
    {"key of another section", "[Other]\r\nBaud=1\r\n[Comm]\r\nAddr=2\r\n", "Comm", "Baud", nullptr},
    {"key before any section", "Baud=1\r\n[Comm]\r\n", "Comm", "Baud", nullptr},
    {"comment line", "[Comm]\r\n;Baud=1\r\n", "Comm", "Baud", nullptr},
    {"line without '='", "[Comm]\r\nBaud\r\n", "Comm", "Baud", nullptr},
    {"section missing", "[Other]\r\nBaud=1\r\n", "Comm", "Baud", nullptr},
    // Two characters whose GBK forms differ only in a second byte that looks
    // like 'A' and 'a': the names differ, whatever the case rule.
    {"GBK second bytes are not letters", "[\u7646]\r\nBaud=1\r\n", "\u766e", "Baud", nullptr},
};

TEST_F(PrivateProfileTest, ReadsKeysByTheProfileRules)
{
    for (const ReadCase &c : kReadCases) {
        SCOPED_TRACE(c.name);
        writeFile(toGbk(QString::fromUtf8(c.file)));
        const PrivateProfile profile(path);
        const QString value =
            profile.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>"));
        // "<default>" is no row's expected value, so a missing key can be told from one that is
        // present but empty ("").
        EXPECT_EQ(value, c.expected ? QString::fromUtf8(c.expected) : QStringLiteral("<default>"));
    }
}

TEST_F(PrivateProfileTest, NumbersAreReadAsAtoiReadsThem)
{
    // Leading blanks and a sign are accepted and reading stops at the first other character: "
    // 12x" gives 12, "x12" has no leading digits and gives 0. A number too large for int is held
    // at INT_MAX.
    const std::pair<const char *, int> cases[] = {
        {"65 ", 65}, {"  12x", 12}, {"x12", 0}, {"", 0}, {"-7", -7}, {"+3", 3}, {"99999999999", INT_MAX},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(PrivateProfile::leadingInt(QString::fromUtf8(text)), expected) << text;

    writeFile("[Comm]\r\nBaud=abc\r\n");
    const PrivateProfile profile(path);
    // The default is for a missing key: Baud exists, so its "abc" counts as 0, while the absent
    // Addr gives 5.
    EXPECT_EQ(profile.readInt(QStringLiteral("Comm"), QStringLiteral("Baud"), 5), 0);
    EXPECT_EQ(profile.readInt(QStringLiteral("Comm"), QStringLiteral("Addr"), 5), 5);
}

TEST_F(PrivateProfileTest, WritingAKeyKeepsEveryOtherLineByteForByte)
{
    // LF and CR LF mixed, a comment, bytes that are no GBK text, another
    // section, and a last line without a line end.
    const QByteArray before = "; settings\n"
                              "[Other]\r\n"
                              "Baud = 1\r\n"
                              "\xFF\xFE junk\n"
                              "[comm]\r\n"
                              "  BAUD =  9600  \r\n"
                              "Addr=2\n"
                              "\r\n"
                              "[Last]\r\n"
                              "Tail=3";
    writeFile(before);
    PrivateProfile profile(path);
    // "Comm" and "baud" must find "[comm]" and "  BAUD " despite case and blanks, and must pass
    // over the Baud in [Other]. What follows '=' is replaced by the value as given, trailing blank
    // included, and the line keeps its CR LF.
    profile.writeString(QStringLiteral("Comm"), QStringLiteral("baud"), QStringLiteral("19200 "));
    ASSERT_TRUE(profile.save());

    QByteArray expected = before;
    expected.replace("  BAUD =  9600  \r\n", "  BAUD =19200 \r\n"); // the key keeps its bytes
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(PrivateProfileTest, NewKeysGoAfterTheirSectionAndNewSectionsAtTheEnd)
{
    writeFile("[A]\r\nx=1\r\n\r\n[B]\r\ny=2");
    PrivateProfile profile(path);
    profile.writeString(QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("3"));
    profile.writeString(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4"));
    ASSERT_TRUE(profile.save());
    // z goes straight after x=1, so the empty line still separates [A] from [B]. The last line,
    // y=2, had no line end and must get one, or "[C]" would be joined to it. The header stays
    // "[A]" although the key was written under "a".
    EXPECT_EQ(fileBytes(), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n[C]\r\nw=4\r\n"));

    const PrivateProfile reread(path);
    EXPECT_EQ(reread.readString(QStringLiteral("A"), QStringLiteral("z")), QStringLiteral("3"));
    EXPECT_EQ(reread.readString(QStringLiteral("C"), QStringLiteral("w")), QStringLiteral("4"));
}

// A file written by hand with LF stays a file of LF lines: one line-end
// style after the program has added to it.
TEST_F(PrivateProfileTest, NewLinesEndAsTheFilesLinesEnd)
{
    writeFile("; mine\n[A]\nx=1");
    PrivateProfile profile(path);
    profile.writeString(QStringLiteral("A"), QStringLiteral("y"), QStringLiteral("2"));
    profile.writeString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"));
    ASSERT_TRUE(profile.save());
    EXPECT_EQ(fileBytes(), QByteArray("; mine\n[A]\nx=1\ny=2\n[B]\nz=3\n"));
}

TEST_F(PrivateProfileTest, SavingMakesAMissingFolder)
{
    const QString nested = dir.filePath(QStringLiteral("Setting/Test.ini"));
    PrivateProfile profile(nested);
    // A profile may be built on a path that has no file yet; save() then makes both the folder and
    // the file.
    EXPECT_FALSE(profile.exists());
    profile.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(profile.save());
    EXPECT_EQ(PrivateProfile(nested).readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
}

TEST_F(PrivateProfileTest, BinaryFilesReadAsMissingKeys)
{
    QByteArray noise;
    // 7919 is odd, so each run of 256 steps yields every byte value once, among them NUL, line
    // ends, '[' and '='. The formula gives the same noise on every run.
    for (int i = 0; i < 4096; ++i)
        noise.append(char((i * 7919 + 13) % 256));
    writeFile(noise);
    PrivateProfile profile(path);
    EXPECT_EQ(profile.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")), QStringLiteral("d"));
    profile.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_TRUE(profile.save());
    // The noise must stay whole in front of the new section. It ends in byte 0x1E, not a line end,
    // so the section header needs a line break before it to be found again.
    EXPECT_TRUE(fileBytes().startsWith(noise));
    EXPECT_EQ(PrivateProfile(path).readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("v"));
}

// Keys written with a trailing blank ("12288 =") are the same key when asked
// for with or without it, and rewriting a value keeps the key's bytes.
TEST_F(PrivateProfileTest, KeysWithBlanksMatchAndKeepTheirSpellingOnRewrite)
{
    writeFile("[Holding Registers]\r\n12288 =1 \r\n");
    PrivateProfile profile(path);
    EXPECT_EQ(profile.readString(QStringLiteral("Holding Registers"), QStringLiteral("12288 ")), QStringLiteral("1"));
    profile.writeString(QStringLiteral("Holding Registers"), QStringLiteral("12288 "), QStringLiteral("7 "));
    ASSERT_TRUE(profile.save());
    // The blank before '=' belongs to the key's old bytes and the one after 7 to the new value. A
    // failed match would show here as a second 12288 line.
    EXPECT_EQ(fileBytes(), QByteArray("[Holding Registers]\r\n12288 =7 \r\n"));
}

} // namespace

/*
 * Checks how an import judges the text of a parameter file, from a single value up to a file full
 * of binary bytes. The value test calls ParameterIni::toRegister alone. The file tests write each
 * case's bytes to Parameter.ini, import them with a curtain connected, then look at the box and at
 * both images of Block3000. Case bytes come from noise(), wholeFile() or short literals.
 */
#include "ParameterFileFixture.h"

#include "paramfile/ParameterIni.h"

#include <map>

namespace {

// What an import makes of a value: the number as atoi reads it, cut to the
// 16 bits a register holds.
TEST(ParameterValueTest, ValuesAreReadAsAtoiReadsThemAndCutToSixteenBits)
{
    // Cutting keeps the low sixteen bits: 70000 - 65536 = 4464, and -5 gives 65536 - 5 = 65531. A
    // value readable here is not thereby importable: 42abc gives 42, yet a file holding it is
    // refused below as not a number.
    const std::pair<const char *, int> cases[] = {
        {"1234 ", 1234},
        {"1234", 1234},
        {"  42abc", 42},
        {"+7", 7},
        {"abc", 0},
        {"", 0},
        {"0x10", 0},
        {"65535", 65535},
        {"65536", 0},
        {"70000", 4464},
        {"-1", 65535},
        {"-5", 65531},
        {"99999999999999999999", 65535},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ParameterIni::toRegister(QString::fromUtf8(text)), expected) << text;
}

// Repeatable pseudo-random bytes: unsigned arithmetic wraps by definition, so one seed gives the
// same block in each run and a failure can be reproduced.
QByteArray noise(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

// Key 16386 is register 0x4002. The count has to match the connected curtain, or the import would
// stop at the mismatch and not reach the register checks.
const QByteArray kBeams480 = "[Light Number]\r\n16386 =480 \r\n";

// A whole file for 480 beams: every register 0 but those given.
QByteArray wholeFile(const std::map<int, QByteArray> &values)
{
    // Keys run from 12288 (0x3000) to 12343 (0x3037). Values are text, so that a case can place
    // one that is no number.
    QByteArray bytes = "[Holding Registers]\r\n";
    for (int slot = 0; slot < 56; ++slot) {
        const auto it = values.find(slot);
        bytes +=
            QByteArray::number(0x3000 + slot) + " =" + (it == values.end() ? QByteArray("0") : it->second) + " \r\n";
    }
    return bytes + kBeams480;
}

const QString kUnreadable = QStringLiteral("无法读取参数文件：");
const QString kInvalid = QStringLiteral("参数文件有误，没有导入任何参数：");

struct GarbledCase {
    const char *name;
    QByteArray file;
    QString boxStart;          // empty: imported
    QStringList named;         // what the box names
    std::map<int, int> values; // imported: slot -> value; every other slot 0
};

// Where entries are missing, the box names ten and counts the rest: with only slots 0 and 55
// given, 54 are missing and 44 are left over; with no register section, 56 and 46.
std::vector<GarbledCase> garbledCases()
{
    const int kHuge = 2 * 1024 * 1024;
    return {
        {"BinaryBytesOnly", noise(64 * 1024, 1), kUnreadable, {"不是参数文件"}, {}},
        {"EmptyFile", QByteArray(" "), kUnreadable, {"不是参数文件"}, {}},
        {"NoSectionsAtAll", "12288 =5 \r\n16386 =480 \r\n", kUnreadable, {"不是参数文件"}, {}},
        {"LargerThanAnySettingsFile", wholeFile({}) + QByteArray(kHuge, '#'), kUnreadable, {"文件过大"}, {}},
        {"BinaryBytesAroundEntries",
         noise(16 * 1024, 2) + "\r\n" + kBeams480 + "[Holding Registers]\r\n12288 =5 \r\n12343 =9\r\n" +
             noise(16 * 1024, 3),
         kInvalid,
         {"12289 (0x3001)：缺少", "另有 44 项"},
         {}},
        {"NoRegisterSection", kBeams480, kInvalid, {"12288 (0x3000)：缺少", "另有 46 项"}, {}},
        {"NegativeAndNonNumericValues",
         wholeFile({{0, "-5"}, {1, "abc"}, {2, "0x10"}, {3, "42abc"}, {4, "70000"}, {5, ""}}),
         kInvalid,
         {"12288 (0x3000)：超出范围 0–65535（值 -5）", "12289 (0x3001)：不是数字", "12290 (0x3002)：不是数字",
          "12291 (0x3003)：不是数字", "12292 (0x3004)：超出范围 0–65535（值 70000）", "12293 (0x3005)：不是数字"},
         {}},
        // The ranges of the pages: spans up to 4095, demodulation up to 250,
        // the levels of a discrete output up to N - 2, N + 1, N - 1 and N.
        {"BeyondThePagesRanges",
         wholeFile({{0x0D, "4096"}, {0x0F, "251"}, {0x10, "479"}, {0x11, "482"}, {0x12, "480"}, {0x13, "481"}}),
         kInvalid,
         {"12301 (0x300D)：超出范围 0–4095（值 4096）", "12303 (0x300F)：超出范围 0–250（值 251）",
          "12304 (0x3010)：超出范围 0–478（值 479）", "12305 (0x3011)：超出范围 0–481（值 482）",
          "12306 (0x3012)：超出范围 0–479（值 480）", "12307 (0x3013)：超出范围 0–480（值 481）"},
         {}},
        {"AtThePagesLimits",
         wholeFile({{0x0D, "4095"},
                    {0x0F, "250"},
                    {0x10, "478"},
                    {0x11, "481"},
                    {0x12, "479"},
                    {0x13, "480"},
                    {0x37, "65535"}}),
         QString(),
         {},
         {{0x0D, 4095}, {0x0F, 250}, {0x10, 478}, {0x11, 481}, {0x12, 479}, {0x13, 480}, {0x37, 65535}}},
    };
}

class GarbledFileTest : public ParameterFileFixture, public testing::WithParamInterface<GarbledCase> {};

// A damaged file is refused before anything changes, with a box that names
// the file and what is wrong with it; a whole file imports.
TEST_P(GarbledFileTest, IsRefusedForWhatIsWrongWithIt)
{
    const GarbledCase &c = GetParam();
    ASSERT_TRUE(connect());
    // A value no case imports, so that even one slot overwritten by a refused file shows in the
    // comparison.
    fillImages(0x1234);
    writeIni(c.file);
    ui.clear();
    import();

    Registers expected;
    ASSERT_EQ(ui.boxes.size(), 1u);
    if (!c.boxStart.isEmpty()) {
        expected.fill(0x1234);
        EXPECT_TRUE(ui.boxes[0].text.startsWith(c.boxStart)) << ui.boxes[0].text.toStdString();
        EXPECT_EQ(ui.boxes[0].icon, tk::Icon::Error);
        for (const QString &part : c.named)
            EXPECT_TRUE(ui.boxes[0].text.contains(part)) << part.toStdString() << "\n"
                                                         << ui.boxes[0].text.toStdString();
        // The question whether to download comes after the checks, so a refused file must not
        // reach it.
        EXPECT_TRUE(ui.modalsShown.empty());
    } else {
        expected.fill(0);
        for (const auto &[slot, value] : c.values)
            expected[slot] = value;
        EXPECT_EQ(ui.texts(), QStringList{"导入成功\r\n已更新GUI"});
    }
    EXPECT_EQ(deviceImage(), expected);
    EXPECT_EQ(editImage(), expected);
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Files, GarbledFileTest, testing::ValuesIn(garbledCases()),
                         [](const testing::TestParamInfo<GarbledCase> &info) { return std::string(info.param.name); });

} // namespace

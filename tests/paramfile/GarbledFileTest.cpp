/*
 * Feeds damaged parameter files to the import and checks that each is either read by fixed rules
 * or refused whole. The first test pins down how one value is read; the parameterised one writes a
 * complete file, imports it and compares both register images with the outcome the case lists.
 * Acceptance hangs on the beam count, so cases meant to pass carry a valid [Light Number] section.
 */
#include "ParameterFileFixture.h"

#include "paramfile/ParameterIni.h"

#include <map>

namespace {

// What an import makes of a value: the number as atoi reads it, cut to the
// 16 bits a register holds.
TEST(ParameterValueTest, ValuesAreReadAsAtoiReadsThemAndCutToSixteenBits)
{
    // Negative values wrap: -5 becomes 65536 - 5 = 65531. Digits stop at the first other
    // character, so "0x10" gives 0, and a number too long for an int ends with all 16 bits set.
    const std::pair<const char *, int> cases[] = {
        {"1234 ", 1234}, {"1234", 1234},   {"  42abc", 42},  {"+7", 7},       {"abc", 0},
        {"", 0},         {"0x10", 0},      {"65535", 65535}, {"65536", 0},    {"70000", 4464},
        {"-1", 65535},   {"-5", 65531},    {"99999999999999999999", 65535},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ParameterIni::toRegister(QString::fromUtf8(text)), expected) << text;
}

// The same seed gives the same bytes on every run, so a failing case can be repeated; the unsigned
// arithmetic wraps without undefined behaviour.
QByteArray noise(int size, unsigned seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        bytes[i] = char(seed >> 16);
    }
    return bytes;
}

const QByteArray kBeams480 = "[Light Number]\r\n16386 =480 \r\n";

struct GarbledCase {
    const char *name;
    QByteArray file;
    bool refused;
    std::map<int, int> values; // slot -> value; every other slot 0
};

// Key 12288 + n belongs to slot n, so 12343 is slot 55. Slots missing from a case's map must come
// out as 0, as with the empty 12293 and the bare 12294.
std::vector<GarbledCase> garbledCases()
{
    const int kHuge = 2 * 1024 * 1024;
    return {
        {"BinaryBytesOnly", noise(64 * 1024, 1), true, {}},
        {"BinaryBytesAroundEntries",
         noise(16 * 1024, 2) + "\r\n" + kBeams480 + "[Holding Registers]\r\n12288 =5 \r\n12343 =9\r\n"
             + noise(16 * 1024, 3),
         false,
         {{0, 5}, {55, 9}}},
        {"AnEnormousLine",
         kBeams480 + "[Holding Registers]\r\n12288 =" + QByteArray(kHuge, '7') + "\r\n12289 ="
             + QByteArray(kHuge, 'x') + "\r\n12290 =3 \r\n" + QByteArray(kHuge, '#') + "\r\n12291 =4\r\n",
         false,
         {{0, 65535}, {2, 3}, {3, 4}}},
        {"NegativeAndNonNumericValues",
         kBeams480 + "[Holding Registers]\r\n12288 =-5 \r\n12289 =abc \r\n12290 =0x10\r\n12291 = 42abc\r\n"
                     "12292 =70000 \r\n12293 =\r\n12294\r\n",
         false,
         {{0, 65531}, {3, 42}, {4, 4464}}},
        {"NoRegisterSection", kBeams480, false, {}},
        {"NoSectionsAtAll", "12288 =5 \r\n16386 =480 \r\n", true, {}},
    };
}

class GarbledFileTest : public ParameterFileFixture, public testing::WithParamInterface<GarbledCase> {};

// A damaged file imports by the rules, or is refused by the beam-count
// check, and leaves nothing in the images that the rules do not give.
TEST_P(GarbledFileTest, ImportsByTheRulesOrIsRefused)
{
    const GarbledCase &c = GetParam();
    ASSERT_TRUE(connect());
    // A non-zero filler tells the outcomes apart: a refusal leaves 0x1234 in place, while an
    // import overwrites every slot, with 0 where the file has no entry.
    fillImages(0x1234);
    writeIni(c.file);
    ui.clear();
    import();

    Registers expected;
    if (c.refused) {
        expected.fill(0x1234);
        EXPECT_EQ(ui.texts(), QStringList{"保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用"});
    } else {
        expected.fill(0);
        for (const auto &[slot, value] : c.values)
            expected[slot] = value;
        EXPECT_EQ(ui.texts(), QStringList{"导入成功\r\n已更新GUI"});
    }
    EXPECT_EQ(deviceImage(), expected);
    EXPECT_EQ(editImage(), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, GarbledFileTest, testing::ValuesIn(garbledCases()),
                         [](const testing::TestParamInfo<GarbledCase> &info) { return std::string(info.param.name); });

} // namespace

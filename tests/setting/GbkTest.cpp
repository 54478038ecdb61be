#include "setting/Gbk.h"

#include <gtest/gtest.h>

// The bytes are written out here, not made by a converter, so that every
// system's build is held to the same GBK: a file written on Windows reads
// back on Linux unchanged, and the other way round.
namespace {

struct Encoding {
    const char16_t *text;
    QByteArray bytes;
};

TEST(Gbk, TextsBecomeTheSameBytesOnEverySystem)
{
    const Encoding cases[] = {
        {u"通信参数", "\xCD\xA8\xD0\xC5\xB2\xCE\xCA\xFD"},
        {u"接收数据", "\xBD\xD3\xCA\xD5\xCA\xFD\xBE\xDD"},
        {u"[通信参数]\r\n波特率=9600 \r\n", "[\xCD\xA8\xD0\xC5\xB2\xCE\xCA\xFD]\r\n\xB2\xA8\xCC\xD8\xC2\xCA=9600 \r\n"},
        {u"点击【连接/断开】—按钮",
         "\xB5\xE3\xBB\xF7\xA1\xBE\xC1\xAC\xBD\xD3/\xB6\xCF\xBF\xAA\xA1\xBF\xA1\xAA\xB0\xB4\xC5\xA5"},
        {u"A·é€", "A\xA1\xA4\xA8\xA6\x80"}, // letters of the code page's own
        {u"\uF8F5", "\xFF"},                // the private-use letter of the lone byte FF
        {u"", ""},
    };
    for (const Encoding &c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(toGbk(text).toHex(' '), c.bytes.toHex(' '));
        EXPECT_EQ(fromGbk(c.bytes), text);
    }
}

// No letter is guessed at (no "y" for "ÿ"): one '?' a character, also for
// one outside the 16-bit range, and the rest of the text stays as it is.
TEST(Gbk, ACharacterGbkLacksBecomesOneQuestionMark)
{
    EXPECT_EQ(toGbk(QString::fromUtf16(u"光栅ÿß😀한!")), QByteArray("\xB9\xE2\xD5\xA4") + QByteArray(4, '?') + '!');
    EXPECT_EQ(toGbk(QString::fromUtf16(u"\xD800x")), QByteArray("?x")); // a surrogate without its pair
}

// What a damaged file holds reads as far as it can, with U+FFFD for bytes
// that are no GBK.
TEST(Gbk, BytesThatAreNoGbkReadAsReplacementCharacters)
{
    const struct {
        QByteArray bytes;
        const char16_t *text;
    } cases[] = {
        {"\xCD\xA8\x81\x30\xD0\xC5", u"通\uFFFD0信"}, // a second byte that cannot follow the first
        {"\x81\xFF", u"\uFFFD\uF8F5"},                // ... and is a character of its own
        {"\xCD\xA8\xD0", u"通"},                      // cut off inside a character
        {"\xAA\xA1", u"\uE000"},                      // the user-defined area
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        EXPECT_EQ(fromGbk(c.bytes), QString::fromUtf16(c.text));
    }
}

} // namespace

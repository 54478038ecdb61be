// What the line check window shows of a check's findings: the figures for
// the kinds of line, and the advice in both languages.

#include "monitor/LineCheckFigures.h"
#include "toolkit/Translation.h"

#include <gtest/gtest.h>

namespace {

// The common starting point, to which each case makes its own change. Latency, echo, network and
// the error counts are left at their defaults, which is what the clean case shows as none or 0.
modbus::LineReport cleanReport()
{
    modbus::LineReport r;
    r.exchanges = r.answered = 40;
    r.replyMinMs = 4.2;
    r.replyMedianMs = 4.6;
    r.replyP99Ms = 5.9;
    r.charTimeUs = 523;
    // Ten bits a character at 19200 baud take 10 / 19200 s, or 521 us rounded.
    r.expectedCharTimeUs = 521;
    return r;
}

// The change is a plain function pointer, so the lambdas in the table may not capture anything.
struct Case {
    const char *name;
    void (*change)(modbus::LineReport &);
    QStringList figures; // "name: value", in order
};

// The expected lists are complete and in order, so a figure that appears, disappears or moves
// fails the case. The latency of 16.04 ms also fixes the rounding: one decimal, 16.0 ms.
const Case kCases[] = {
    {"clean",
     [](modbus::LineReport &) {},
     {"回复时间: 最小 4.2 ms，中值 4.6 ms，P99 5.9 ms", "转换器延迟: 无（字节随线路到达）", "本地回波: 无",
      "字符时间: 523 us（19200 波特率应为 521 us）",
      "错误统计: CRC 0，地址 0，长度 0，不匹配 0，超时 0，异常 0（占通讯的 0.0%）", "通讯次数: 40 次，40 次有回复",
      "推荐: 快速节奏，搜索等待 10 ms"}},
    {"latency",
     [](modbus::LineReport &r) { r.adapterLatencyMs = 16.04; },
     {"回复时间: 最小 4.2 ms，中值 4.6 ms，P99 5.9 ms", "转换器延迟: 16.0 ms", "本地回波: 无",
      "字符时间: 523 us（19200 波特率应为 521 us）",
      "错误统计: CRC 0，地址 0，长度 0，不匹配 0，超时 0，异常 0（占通讯的 0.0%）", "通讯次数: 40 次，40 次有回复",
      "推荐: 快速节奏，搜索等待 10 ms"}},
    {"echo_and_timeouts",
     [](modbus::LineReport &r) {
         r.echo = true;
         // Two time-outs in 40 exchanges give the 5.0% shown, and they turn the recommended pace
         // from fast to standard. The answered count does not follow by itself and is lowered to
         // 38 by hand.
         r.errors.timeout = 2;
         r.answered = 38;
     },
     {"回复时间: 最小 4.2 ms，中值 4.6 ms，P99 5.9 ms", "转换器延迟: 无（字节随线路到达）", "本地回波: 有",
      "字符时间: 523 us（19200 波特率应为 521 us）",
      "错误统计: CRC 0，地址 0，长度 0，不匹配 0，超时 2，异常 0（占通讯的 5.0%）", "通讯次数: 40 次，38 次有回复",
      "推荐: 标准节奏，搜索等待 10 ms"}},
    // A network server: the round trip only, none of the serial figures.
    {"network",
     [](modbus::LineReport &r) {
         r.network = true;
         // Without a measured character time there is no line for it; the expected character time
         // set by the base report does not bring one back.
         r.charTimeUs.reset();
     },
     {"往返时间: 最小 4.2 ms，中值 4.6 ms，P99 5.9 ms",
      "错误统计: CRC 0，地址 0，长度 0，不匹配 0，超时 0，异常 0（占通讯的 0.0%）", "通讯次数: 40 次，40 次有回复",
      "推荐: 快速节奏，搜索等待 10 ms"}},
};

class LineCheckFiguresTest : public ::testing::TestWithParam<Case> {
protected:
    // The language is shared by the whole test program, so it is put back to the Chinese in which
    // the expected texts are written.
    void TearDown() override { tk::setLanguage(tk::Language::Chinese); }
};

} // namespace

TEST_P(LineCheckFiguresTest, ShowsTheFiguresOfTheLine)
{
    modbus::LineReport report = cleanReport();
    GetParam().change(report);
    // The recommendation is worked out from the changed report, so the last line of each case
    // depends on the change too. The wait in use is given as 23 ms, and the cases expect 10 ms.
    const modbus::LineRecommendation recommended = modbus::recommendFor(report, 23);
    QStringList shown;
    for (const auto &[name, value] : lineCheckFigures(report, recommended, 19200))
        shown << name + QStringLiteral(": ") + value;
    EXPECT_EQ(shown, GetParam().figures);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, LineCheckFiguresTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every advice text, shown in English, is word for word what kestra-cli
// prints; in Chinese it is the Chinese.
TEST(LineCheckAdviceTest, ShowsEveryAdviceInTheLanguageShown)
{
    // Nearly everything is made bad at once, so that one report draws many pieces of advice.
    modbus::LineReport report = cleanReport();
    report.adapterLatencyMs = 16;
    report.echo = true;
    report.errors = {.crc = 2, .address = 1, .length = 1, .mismatch = 1, .timeout = 2, .exception = 1};
    report.charTimeUs = 800;
    report.replyP99Ms = 3000;
    modbus::AdviceContext context{
        .device = QStringLiteral("/dev/ttyUSB0"), .replyTimeoutMs = 4000, .probeWindowNowMs = 23};
    for (const bool windows : {false, true}) {
        context.windows = windows;
        for (const bool fast : {false, true}) {
            modbus::LineRecommendation recommended = modbus::recommendFor(report, 23);
            // The pace is set by hand because the recommendation would give just one of the two
            // for this report, and the texts for both are wanted.
            recommended.fastPace = fast;
            // The empty report, with no exchanges at all, is tried as well. Two systems, two paces
            // and three reports make twelve combinations.
            for (modbus::LineReport shownReport : {report, cleanReport(), modbus::LineReport{}}) {
                const QStringList english = modbus::adviseOn(shownReport, recommended, context);
                tk::setLanguage(tk::Language::English);
                EXPECT_EQ(lineCheckAdvice(shownReport, recommended, context), english);
                // Switched back before the fatal check below, so leaving the test early does not
                // leave English set for the tests that follow.
                tk::setLanguage(tk::Language::Chinese);
                const QStringList chinese = lineCheckAdvice(shownReport, recommended, context);
                // A text missing in one language would change the count.
                ASSERT_EQ(chinese.size(), english.size());
                // U+4E00 is where the common Chinese characters begin. One of them is enough,
                // since device names and numbers stay in Latin letters; a text left in English has
                // none and fails.
                for (const QString &text : chinese)
                    EXPECT_TRUE(std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x4e00; }))
                        << qPrintable(text);
            }
        }
    }
}

#include "toolkit/Translation.h"
#include "setting/LanguageChoice.h"

#include <gtest/gtest.h>

namespace {

// The language is process-wide: each test leaves it Chinese.
class Translation : public ::testing::Test {
protected:
    void TearDown() override { tk::setLanguage(tk::Language::Chinese); }
};

TEST_F(Translation, ChineseShowsTheSystemsOwnTextsUnchanged)
{
    tk::setLanguage(tk::Language::Chinese);
    for (const QString &text : {QStringLiteral("连接"), QStringLiteral("通讯超时\r\n请检查通讯参数设置"),
                                QStringLiteral("光栅地址：65"), QStringLiteral("FBB")})
        EXPECT_EQ(tk::tr(text), text);
}

TEST_F(Translation, EnglishFormsOfWholeAndComposedTexts)
{
    tk::setLanguage(tk::Language::English);
    struct Case {
        const char *chinese;
        const char *english;
    };
    const Case cases[] = {
        // A whole text; CR LF line breaks match the file's LF.
        {"连接", "Connect"},
        {"通讯超时\r\n请检查通讯参数设置", "Communication timed out\nPlease check the communication settings"},
        // Numbers carried over, in the English order.
        {"第 3 页，共 7 页", "Page 3 of 7"},
        {"错误代码：17（E0A）", "Error code: 17 (E0A)"},
        {"2级", "Level 2"},
        // A path carried over as it stands, Chinese folder names included.
        {"日志：/home/用户/Log", "Log: /home/用户/Log"},
        // A part with an English form of its own is shown in English.
        {"正在读取【系统配置】参数……\r\n请等待其结束后再试",
         "Busy: Reading the [System] parameters…\nPlease wait until it ends and try again"},
        {"文件保存失败：/x/ComSet.ini\r\n原因：磁盘已满\r\n原文件未改动",
         "The file could not be saved: /x/ComSet.ini\nCause: disk full\nThe old file is unchanged"},
        // A part holding a marker of its own is not filled twice.
        {"光栅拒绝写入\r\n%2", "The curtain refused the write\n%2"},
        // Texts without Chinese are their own English form.
        {"FBB", "FBB"},
        {"19200", "19200"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tk::tr(QString::fromUtf8(c.chinese)).toStdString(), c.english) << c.chinese;
}

TEST_F(Translation, ATextWithoutEnglishFormIsShownInChinese)
{
    tk::setLanguage(tk::Language::English);
    const QString unknown = QStringLiteral("没有这句话");
    EXPECT_TRUE(tk::english(unknown).isNull());
    EXPECT_EQ(tk::tr(unknown), unknown);
    // A pattern's fixed part must match as a whole, not as a prefix.
    EXPECT_TRUE(tk::english(QStringLiteral("2级以上")).isNull());
}

TEST_F(Translation, LanguageCodes)
{
    tk::Language language = tk::Language::Chinese;
    EXPECT_TRUE(tk::parseLanguageCode(QStringLiteral(" EN "), &language));
    EXPECT_EQ(language, tk::Language::English);
    EXPECT_TRUE(tk::parseLanguageCode(QStringLiteral("zh"), &language));
    EXPECT_EQ(language, tk::Language::Chinese);
    for (const char *bad : {"", "de", "english", "zh_CN"})
        EXPECT_FALSE(tk::parseLanguageCode(QString::fromLatin1(bad), &language)) << bad;
    EXPECT_EQ(tk::languageCode(tk::Language::English), QStringLiteral("en"));
    EXPECT_EQ(tk::languageCode(tk::Language::Chinese), QStringLiteral("zh"));
}

TEST(StartLanguage, CommandLineThenRememberedThenTheSystems)
{
    using L = tk::Language;
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    const QLocale german(QLocale::German, QLocale::Germany);
    struct Case {
        const char *name;
        std::optional<L> commandLine, remembered;
        QLocale system;
        L expected;
    };
    const Case cases[] = {
        {"first start, Chinese system", {}, {}, chinese, L::Chinese},
        {"first start, Taiwanese system", {}, {}, QLocale(QLocale::Chinese, QLocale::Taiwan), L::Chinese},
        {"first start, another language", {}, {}, german, L::English},
        {"first start, English system", {}, {}, QLocale(QLocale::English, QLocale::UnitedStates), L::English},
        {"first start, no language (C locale)", {}, {}, QLocale::c(), L::Chinese},
        {"remembered beats the system", {}, L::Chinese, german, L::Chinese},
        {"remembered English on a Chinese system", {}, L::English, chinese, L::English},
        {"command line beats the remembered", L::Chinese, L::English, german, L::Chinese},
    };
    for (const Case &c : cases)
        EXPECT_EQ(startLanguage(c.commandLine, c.remembered, c.system), c.expected) << c.name;
}

} // namespace

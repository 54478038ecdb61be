#include "support/SourceTree.h"
#include "toolkit/DialogTemplate.h"
#include "toolkit/MenuTemplate.h"
#include "toolkit/Translation.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

// Every text the window can show has an English form. The texts are found
// where they are written: every string literal with Chinese characters in
// the folders of the window's code (tables of operations, lists, boxes and
// the templates alike), and, as the program holds them, the dialog
// templates, the menus and the string resources. A new window's texts fail
// here until the translation file has them.
namespace {

// The window or kestra-cli can show the texts of every folder of the
// program (kestra-cli prints the curtain's texts, its boxes, pages and
// results, in the language shown too): the folders are the tree's, as the
// structure test finds them. Set aside: the command-line help of the window
// (app/main/) and of kestra-cli (cli/CliCommands.cpp, cli/CliOptions.cpp),
// in English, naming the window's menus in Chinese, and the programs that
// make the user guide and the icon.
const char *const kNotShown[] = {"app/main", "cli/CliCommands.cpp", "cli/CliOptions.cpp", "resources/guide",
                                 "resources/icon"};

// Chinese texts that are never shown: font faces asked for by name, file
// names, the daily log's first line, a log line kept as a constant.
const char *const kNeverShown[] = {
    "华文楷体",
    "黑体",
    "宋体",
    "楷体",
    "/帮助文件.pdf",
    "光栅配置报告-%1.pdf",
    "文件创建于%04d年%02d月%02d日 星期%d %02d时%02d分%02d秒%03d毫秒",
    "点击【连接/断开】—按钮", // a log line both front ends write, kept as one constant
};

struct Literal {
    QString text; // escapes resolved, adjacent literals joined, CR LF as LF
    QString where;
};

// A literal handed straight to the log is written, not shown:
// log(QStringLiteral("…")), LogLine("…"), logTraffic("…").
bool isLogged(const QString &codeBefore)
{
    static const QRegularExpression call(
        QStringLiteral("(?:\\blog|LogLine|logTraffic)\\s*\\(\\s*(?:QStringLiteral\\s*\\(\\s*)?$"));
    return call.match(codeBefore).hasMatch();
}

QChar escaped(QChar c)
{
    switch (c.unicode()) {
    case 'n': return QLatin1Char('\n');
    case 'r': return QLatin1Char('\r');
    case 't': return QLatin1Char('\t');
    default: return c;
    }
}

// The string literals of one C++ file, comments and character literals
// passed over.
QList<Literal> literalsOf(const QString &path, const QString &name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString src = QString::fromUtf8(file.readAll());
    QList<Literal> out;
    QString statement; // the code since the last ; { or }
    qsizetype i = 0;
    const qsizetype n = src.size();
    auto lineAt = [&](qsizetype at) { return src.left(at).count(QLatin1Char('\n')) + 1; };
    while (i < n) {
        if (src.mid(i, 2) == QLatin1String("//")) {
            i = src.indexOf(QLatin1Char('\n'), i);
            i = i < 0 ? n : i;
        } else if (src.mid(i, 2) == QLatin1String("/*")) {
            i = src.indexOf(QLatin1String("*/"), i);
            i = i < 0 ? n : i + 2;
        } else if (src[i] == QLatin1Char('\'')) {
            for (++i; i < n && src[i] != QLatin1Char('\''); ++i)
                i += src[i] == QLatin1Char('\\') ? 1 : 0;
            ++i;
            statement += QLatin1Char('c');
        } else if (src[i] == QLatin1Char('"')) {
            const qsizetype start = i;
            QString text;
            // Adjacent literals are one text.
            while (i < n && src[i] == QLatin1Char('"')) {
                for (++i; i < n && src[i] != QLatin1Char('"'); ++i)
                    text += src[i] == QLatin1Char('\\') ? escaped(src[++i]) : src[i];
                ++i;
                qsizetype next = i;
                while (next < n && src[next].isSpace())
                    ++next;
                if (next < n && src[next] == QLatin1Char('"'))
                    i = next;
            }
            if (!isLogged(statement))
                out.append({text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                            QStringLiteral("%1:%2").arg(name).arg(lineAt(start))});
            statement += QLatin1String("\"\"");
        } else {
            statement += src[i];
            if (src[i] == QLatin1Char(';') || src[i] == QLatin1Char('{') || src[i] == QLatin1Char('}'))
                statement.clear();
            ++i;
        }
    }
    return out;
}

// The Chinese literals of the window's code, each once.
QList<Literal> shownChineseLiterals()
{
    QSet<QString> neverShown;
    for (const char *text : kNeverShown)
        neverShown.insert(QString::fromUtf8(text));
    QList<Literal> out;
    QSet<QString> seen;
    for (const QString &folder : sourceTree::programFolders()) {
        for (const QString &name : sourceTree::sourcesOf(folder)) {
            if (std::any_of(std::begin(kNotShown), std::end(kNotShown), [&](const char *f) {
                    return name == QLatin1String(f) || name.startsWith(QLatin1String(f) + QLatin1Char('/'));
                }))
                continue;
            for (const Literal &l : literalsOf(sourceTree::kRoot + name, name))
                if (tk::containsChinese(l.text) && !neverShown.contains(l.text) && !seen.contains(l.text)) {
                    seen.insert(l.text);
                    out.append(l);
                }
        }
    }
    return out;
}

// A missing text as the translation file's entry, ready to be filled in.
QString tsEntry(const QString &text)
{
    QString source = text;
    source.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    return QStringLiteral("    <message>\n        <source>%1</source>\n        <translation></translation>\n"
                          "    </message>\n")
        .arg(source);
}

QSet<QString> markersOf(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &m : marker.globalMatch(text))
        found.insert(m.captured());
    return found;
}

TEST(TranslationCompleteness, FindsTheWindowsTexts)
{
    // The scan itself: it sees table entries, joined literals and CR LF,
    // and passes over log lines and comments.
    QSet<QString> texts;
    for (const Literal &l : shownChineseLiterals())
        texts.insert(l.text);
    EXPECT_GT(texts.size(), 300);
    for (const char *shown :
         {"读取【系统配置】参数", "通讯超时\n请检查通讯参数设置", "双边扫-步进16", "测量信息",
          "当前用户没有使用串口 %1 的权限。请把用户加入 %2 组（sudo adduser $USER %2），然后注销并重新"
          "登录。"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown;
    for (const char *logged : {"点击【设置—快速刷新】", "开始自动读取测量数据", "打开软件，开始记录"})
        EXPECT_FALSE(texts.contains(QString::fromUtf8(logged))) << logged;
}

TEST(TranslationCompleteness, EveryChineseTextOfTheWindowsCodeHasAnEnglishForm)
{
    QString missing;
    for (const Literal &l : shownChineseLiterals())
        if (tk::english(l.text).isNull())
            missing += QStringLiteral("<!-- %1 -->\n").arg(l.where) + tsEntry(l.text);
    EXPECT_TRUE(missing.isEmpty()) << "Texts without an English form; add them to resources/i18n/kestra_en.ts:\n"
                                   << missing.toStdString();
}

TEST(TranslationCompleteness, EveryTemplateMenuAndStringHasAnEnglishForm)
{
    QStringList missing;
    auto check = [&](const QString &text, const QString &where) {
        if (tk::english(text).isNull())
            missing << where + QStringLiteral(": ") + text;
    };
    int dialogs = 0;
    for (int id = 1; id < 1000; ++id) {
        if (const tk::DialogTemplate *d = tk::findDialogTemplate(id)) {
            ++dialogs;
            const QString where = QStringLiteral("dialog %1").arg(id);
            check(QString::fromUtf8(d->caption), where);
            for (const tk::ControlTemplate &c : d->controls) {
                check(QString::fromUtf8(c.text), where + QStringLiteral(" control %1").arg(c.id));
                for (const char *item : c.items)
                    check(QString::fromUtf8(item), where + QStringLiteral(" list %1").arg(c.id));
            }
        }
        if (const tk::MenuTemplate *m = tk::findMenuTemplate(id))
            for (const tk::MenuPopup &popup : m->popups) {
                check(QString::fromUtf8(popup.text), QStringLiteral("menu %1").arg(id));
                for (const tk::MenuItem &item : popup.items)
                    check(QString::fromUtf8(item.text), QStringLiteral("menu item %1").arg(item.command));
            }
        check(QString::fromUtf8(tk::loadString(id)), QStringLiteral("string %1").arg(id));
    }
    EXPECT_EQ(dialogs, 10);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

// A composed text is found only through its listed pattern, and its English
// form must carry every part over.
TEST(TranslationCompleteness, ComposedTextsArePatternsWithTheSameMarkersInEnglish)
{
    QSet<QString> patterns;
    for (const char *p : tk::composedTextPatterns()) {
        const QString chinese = QString::fromUtf8(p);
        patterns.insert(chinese);
        const QString english = tk::english(chinese);
        ASSERT_FALSE(english.isNull()) << p;
        EXPECT_EQ(markersOf(english), markersOf(chinese)) << p << " → " << english.toStdString();
    }
    for (const Literal &l : shownChineseLiterals()) {
        if (!markersOf(l.text).isEmpty()) {
            EXPECT_TRUE(patterns.contains(l.text)) << l.where.toStdString() << ": " << l.text.toStdString()
                                                   << " is composed but not listed in resources/ComposedTexts.cpp";
        }
    }
}

} // namespace

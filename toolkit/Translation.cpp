#include "toolkit/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>

#include <algorithm>
#include <cstdio>

namespace tk {

namespace {

// The one context of the translation file: the system's texts are one
// vocabulary, whichever part of the program shows them.
constexpr const char *kContext = "KESTRA";

Language g_language = Language::Chinese;

// The compiled English translation, built into the program.
QTranslator &englishTranslator()
{
    static QTranslator *translator = [] {
        auto *t = new QTranslator;
        if (!t->load(QStringLiteral(":/i18n/kestra_en.qm")))
            std::fprintf(stderr, "kestra: the English translation is missing from the program\n");
        return t;
    }();
    return *translator;
}

// Qt's own texts in Chinese, as the rest of the program speaks by default.
QTranslator *qtChineseTranslator()
{
    static QTranslator *translator = [] {
        auto *t = new QTranslator;
        if (!t->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return static_cast<QTranslator *>(nullptr);
        }
        return t;
    }();
    return translator;
}

// The program writes CR LF line breaks into its boxes; the translation file
// holds plain LF.
QString key(const QString &text)
{
    QString k = text;
    k.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return k;
}

QString exact(const QString &text)
{
    const QByteArray source = key(text).toUtf8();
    return englishTranslator().translate(kContext, source.constData());
}

// A composed text's pattern as a regular expression: the fixed parts as they
// stand, each "%N" a part to carry over.
struct Pattern {
    QString chinese;
    QRegularExpression match;
    QList<int> markers; // the N of each captured part, in order
};

const std::vector<Pattern> &patterns()
{
    static const std::vector<Pattern> compiled = [] {
        std::vector<Pattern> list;
        static const QRegularExpression marker(QStringLiteral("%([1-9])"));
        for (const char *text : composedTextPatterns()) {
            Pattern p;
            p.chinese = key(QString::fromUtf8(text));
            QString expression = QStringLiteral("^");
            qsizetype at = 0;
            for (const QRegularExpressionMatch &m : marker.globalMatch(p.chinese)) {
                expression += QRegularExpression::escape(p.chinese.mid(at, m.capturedStart() - at));
                expression += QStringLiteral("(.*?)");
                p.markers << m.captured(1).toInt();
                at = m.capturedEnd();
            }
            expression += QRegularExpression::escape(p.chinese.mid(at)) + QStringLiteral("$");
            p.match.setPattern(expression);
            p.match.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
            list.push_back(std::move(p));
        }
        // The pattern with the most fixed text is the most particular: it
        // is tried first.
        std::stable_sort(list.begin(), list.end(), [](const Pattern &a, const Pattern &b) {
            return a.chinese.size() - a.markers.size() * 2 > b.chinese.size() - b.markers.size() * 2;
        });
        return list;
    }();
    return compiled;
}

// "%N" in the English pattern replaced by the parts, in one pass, so that a
// part that itself holds "%2" is left as it is.
QString fill(const QString &englishPattern, const QStringList &parts)
{
    QString out;
    for (qsizetype i = 0; i < englishPattern.size(); ++i) {
        const QChar c = englishPattern[i];
        if (c == QLatin1Char('%') && i + 1 < englishPattern.size() && englishPattern[i + 1] >= QLatin1Char('1') &&
            englishPattern[i + 1] <= QLatin1Char('9')) {
            out += parts.value(englishPattern[i + 1].digitValue() - 1);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

QString byPattern(const QString &text)
{
    const QString k = key(text);
    for (const Pattern &p : patterns()) {
        const QRegularExpressionMatch m = p.match.match(k);
        if (!m.hasMatch())
            continue;
        const QString englishPattern = exact(p.chinese);
        if (englishPattern.isEmpty())
            continue;
        // A part with an English form of its own (an operation's name) is
        // shown in English; any other (a number, a path) as it stands.
        QStringList parts(9);
        for (int i = 0; i < p.markers.size(); ++i) {
            const QString part = m.captured(i + 1);
            const QString translated = english(part);
            parts[p.markers[i] - 1] = translated.isNull() ? part : translated;
        }
        return fill(englishPattern, parts);
    }
    return QString();
}

// A box that joins texts line by line (a cause and then what to do about
// it) is translated a line at a time when it has no form of its own.
QString byLines(const QString &text)
{
    const QString k = key(text);
    if (!k.contains(QLatin1Char('\n')))
        return QString();
    QStringList lines = k.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        line = english(line);
        if (line.isNull())
            return QString();
    }
    return lines.join(text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

} // namespace

QString languageCode(Language language)
{
    return language == Language::English ? QStringLiteral("en") : QStringLiteral("zh");
}

bool parseLanguageCode(const QString &code, Language *language)
{
    const QString c = code.trimmed().toLower();
    if (c == QLatin1String("zh"))
        *language = Language::Chinese;
    else if (c == QLatin1String("en"))
        *language = Language::English;
    else
        return false;
    return true;
}

void setLanguage(Language language)
{
    g_language = language;
    if (!QCoreApplication::instance())
        return;
    const bool english = language == Language::English;
    QTranslator *qtChinese = qtChineseTranslator();
    // Removing and installing translators tells every widget that the
    // language changed.
    if (english) {
        if (qtChinese)
            QCoreApplication::removeTranslator(qtChinese);
        QCoreApplication::installTranslator(&englishTranslator());
    } else {
        QCoreApplication::removeTranslator(&englishTranslator());
        if (qtChinese)
            QCoreApplication::installTranslator(qtChinese);
    }
}

Language language() { return g_language; }

bool containsChinese(const QString &text)
{
    static const QRegularExpression han(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return text.contains(han);
}

QString english(const QString &chinese)
{
    if (!containsChinese(chinese))
        return chinese;
    const QString found = exact(chinese);
    if (!found.isEmpty())
        return found;
    const QString composed = byPattern(chinese);
    if (!composed.isNull())
        return composed;
    return byLines(chinese);
}

QString tr(const QString &chinese)
{
    if (g_language == Language::Chinese || !containsChinese(chinese))
        return chinese;
    const QString shown = english(chinese);
    return shown.isNull() ? chinese : shown;
}

} // namespace tk

#include "toolkit/Mnemonics.h"

namespace tk {

QChar mnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i; // "&&" is an ampersand shown
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

namespace {

// "退出(&E)" → "退出", "E&xit" → "Exit".
QString withoutMnemonic(const QString &text)
{
    QString plain = text;
    const qsizetype bracket = plain.indexOf(QStringLiteral("(&"));
    if (bracket >= 0 && bracket + 3 < plain.size() && plain[bracket + 3] == QLatin1Char(')'))
        return plain.remove(bracket, 4);
    for (qsizetype i = 0; i + 1 < plain.size(); ++i) {
        if (plain[i] != QLatin1Char('&'))
            continue;
        if (plain[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return plain.remove(i, 1);
    }
    return plain;
}

} // namespace

QString withMnemonic(const QString &shown, const QString &englishForm, QString *taken)
{
    if (const QChar key = mnemonicOf(shown); !key.isNull()) {
        if (!taken->contains(key)) {
            taken->append(key);
            return shown;
        }
        // An item placed after the key was given (the session's items
        // join the 文件 menu later) may have taken it: choose anew.
        return withMnemonic(withoutMnemonic(shown), englishForm, taken);
    }
    const QString letters = englishForm.isEmpty() ? shown : englishForm;
    for (const QChar c : letters) {
        const QChar key = c.toUpper();
        if (!(key >= QLatin1Char('A') && key <= QLatin1Char('Z')) || taken->contains(key))
            continue;
        taken->append(key);
        // In a text with that letter the key is marked in place; a Chinese
        // text gets it in brackets after its words (before any "…").
        const qsizetype at = shown.indexOf(c);
        if (at >= 0 && shown == letters)
            return QString(shown).insert(at, QLatin1Char('&'));
        QString words = shown;
        QString tail;
        for (const QString &dots : {QStringLiteral("…"), QStringLiteral("...")})
            if (words.endsWith(dots)) {
                words.chop(dots.size());
                tail = dots;
                break;
            }
        return QStringLiteral("%1(&%2)%3").arg(words, QString(key), tail);
    }
    return shown;
}

} // namespace tk

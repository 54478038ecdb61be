#pragma once

#include <QString>

#include <vector>

namespace tk {

// The language the program shows. Chinese is the system's own: every text
// the core produces is Chinese, and the daily log, the INI files and the
// boxes that tests record stay Chinese whatever is shown. English is laid
// over them where they are shown (the Qt rendering of dialogs, menus, boxes
// and the window's title) through tr().
enum class Language { Chinese, English };

// "zh" and "en", as KESTRA.ini and --lang write them; anything else is none.
QString languageCode(Language language);
bool parseLanguageCode(const QString &code, Language *language);

// Switches what tr() gives. With an application object it also installs
// Qt's own texts in that language (the buttons of message boxes), which
// sends every widget a QEvent::LanguageChange, so that a window can show its
// texts again at once.
void setLanguage(Language language);
Language language();

// The text as it is shown: the Chinese itself, or its English form. Every
// text the program gives has an English form (the translation tests walk
// them all); one without would be shown in Chinese.
QString tr(const QString &chinese);
// The same for a text of the program's tables, held as UTF-8.
inline QString tr(const char *chinese) { return tr(QString::fromUtf8(chinese)); }

// The English form of a Chinese text, or a null string when there is none.
// A text without Chinese characters is its own English form. Composed texts
// (numbers, names or paths inside a fixed sentence) are found through the
// patterns of composedTextPatterns(); the parts they carry are put into the
// English pattern, translated themselves when they are Chinese. A text of
// several lines without a form of its own is translated line by line.
QString english(const QString &chinese);

// Whether a text contains Chinese characters (and so needs an English form).
bool containsChinese(const QString &text);

// The Chinese patterns of composed texts, "%1" … "%9" marking what is put
// in ("光栅地址：%1   光栅波特率：%2"). Each has an English form with the same
// markers in the translation file. Defined with the other resources.
const std::vector<const char *> &composedTextPatterns();

} // namespace tk

#pragma once

#include <QString>

namespace tk {

// A menu text with its access key (Alt+letter), chosen from the letters of
// its English form that no earlier entry of the same menu took (`taken`
// collects them, upper case): "&File" in the English window, "文件(&F)" in
// the Chinese. A text that has its key already keeps it unless an earlier
// entry took that letter; a text without a free letter stays as it is.
QString withMnemonic(const QString &shown, const QString &englishForm, QString *taken);

// The access key of a menu text ('F' for "文件(&F)" and "&File"); a null
// character when it has none.
QChar mnemonicOf(const QString &text);

} // namespace tk

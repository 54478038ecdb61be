#pragma once

#include <QJsonValue>
#include <QString>

class QTextStream;

namespace tk {
class Control;
}

// kestra-cli's JSON, one style for every command: indented, each document
// ended by a line break. A value a page shows is given as a script reads it
// without parsing texts: a number as a number, an item of a list as its code
// with its text in the language shown, any other text in that language.
namespace JsonOutput {

void print(QTextStream &out, const QJsonValue &document);

// A text that is a number, with the unit a page writes after it ("10.0mm")
// left off, as a JSON number; null for any other text.
QJsonValue number(const QString &text);

// What the control shows: a number; {"code": N, "text": "..."} for a list's
// item (N its place in the page's list, null when nothing is chosen);
// otherwise its text.
QJsonValue shownValue(const tk::Control &control);

} // namespace JsonOutput

#pragma once

#include <QString>

namespace tk {
class Dialog;
class QtDialogView;
} // namespace tk

// The tooltips of the main window and its pages: what each control is for,
// what each of the twenty measurement codes means, what the link picture
// says. A control without a tip of its own is named by the caption it sits
// beside. The tips are the program's texts (Chinese), shown in the language
// chosen.
QString controlTip(const tk::Dialog &dialog, int id);
// The meaning of a measurement code ("FBB"); empty for any other text.
QString measurementMeaning(const QString &code);

// Puts the tips on every control of the view, in the language shown (again
// after a change of language).
void applyControlTips(tk::QtDialogView &view);

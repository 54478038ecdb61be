#pragma once

#include <QString>

namespace tk {

class Dialog;

enum class Icon { None, Warning, Error, Information };
enum class Buttons { Ok, OkCancel };

// Answers of message boxes and results of modal dialogs.
enum : int { IDOK = 1, IDCANCEL = 2 };

// What the program asks of its surroundings: modal boxes and dialogs, the
// shell's "open", closing the main window. The Qt implementation shows real
// windows (running a nested event loop in which ticks keep coming); tests use
// a scripted one.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual int messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) = 0;
    virtual int runModal(Dialog &dialog) = 0;
    virtual bool shellOpen(const QString &path) = 0;
    virtual void closeMainWindow() = 0;
};

} // namespace tk

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tk {

class Dialog;

enum class Icon { None, Warning, Error, Information };
enum class Buttons { Ok, OkCancel };

// Answers of message boxes and results of modal dialogs.
enum : int { IDOK = 1, IDCANCEL = 2 };

// A file the user is asked to name: one to write or one to read.
struct FileQuestion {
    QString caption;
    QString suggestedPath; // folder and name offered first
    QString filter;        // "PDF 文件 (*.pdf)"
    bool forWriting = true;
};

// What the program asks of its surroundings: modal boxes and dialogs, the
// shell's "open", closing the main window, a file name, a table to read. The Qt implementation shows real
// windows (running a nested event loop in which ticks keep coming); tests use
// a scripted one.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual int messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) = 0;
    virtual int runModal(Dialog &dialog) = 0;
    virtual bool shellOpen(const QString &path) = 0;
    virtual void closeMainWindow() = 0;

    // The path the user chose, or an empty text when the question was
    // cancelled. Without a way to ask, every question is cancelled.
    virtual QString askFileName(const FileQuestion &) { return QString(); }
    // A table for the user to read, under a line of text, until closed.
    // Without a window of its own it is shown as a box of text lines.
    virtual void showTable(const QString &caption, const QString &text, const QStringList &header,
                           const QList<QStringList> &rows);
};

} // namespace tk

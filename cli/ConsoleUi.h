#pragma once

#include "toolkit/UiServices.h"

#include <QString>

#include <vector>

// The program's message boxes on a terminal: each box becomes one line on
// standard error in the language shown, and is remembered as the core made
// it (Chinese), so that a command can tell from the boxes how an operation
// ended. Questions are answered OK; the dialog that asks whether to
// download imported parameters gets the answer the command line gave.
class ConsoleUi : public tk::UiServices {
public:
    struct Box {
        QString text;
        QString caption;
        tk::Icon icon;
    };

    int messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons buttons) override;
    int runModal(tk::Dialog &dialog) override;
    bool shellOpen(const QString &path) override;
    void closeMainWindow() override {}

    // The result every modal dialog gets (LoadParameter: 1 import only,
    // 2 import and download).
    int modalResult = tk::IDOK;
    // While set, a warning box reminds rather than warns: it is printed as
    // a note, so that a command that did what it was asked prints no
    // "warning:".
    bool warningsRemind = false;

    const std::vector<Box> &boxes() const { return m_boxes; }
    // True when a box since `from` carried this text.
    bool shown(const QString &text, std::size_t from = 0) const;
    bool errorShown(std::size_t from = 0) const;

    // A box's text on one line: a line break becomes "，" in Chinese, the
    // end of a sentence in English.
    static QString oneLine(const QString &text);

private:
    std::vector<Box> m_boxes;
};

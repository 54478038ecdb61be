#pragma once

#include "toolkit/UiServices.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace tk {

// UiServices for tests: records every box and modal dialog and answers from
// a script (OK when the script is empty).
class ScriptedUi : public UiServices {
public:
    struct Box {
        QString text;
        QString caption;
        Icon icon;
        Buttons buttons;
    };

    std::vector<Box> boxes;
    std::deque<int> answers;      // next answers to message boxes
    std::vector<int> modalsShown; // template ids of modal dialogs run
    std::deque<int> modalResults; // next results of modal dialogs
    QStringList opened;           // paths given to the shell
    bool shellSucceeds = true;
    bool mainWindowClosed = false;

    struct Table {
        QString caption;
        QString text;
        QStringList header;
        QList<QStringList> rows;
    };
    std::vector<FileQuestion> fileQuestions; // every file name asked for
    std::deque<QString> fileAnswers;         // next answers; the suggestion when empty
    std::vector<Table> tables;               // every table shown

    // Called while a box is "open", as ticks keep coming during a real one.
    std::function<void(const Box &)> duringBox;
    // Called while a modal dialog is "open", after its initialisation.
    std::function<void(Dialog &)> duringModal;

    int messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) override;
    int runModal(Dialog &dialog) override;
    bool shellOpen(const QString &path) override;
    void closeMainWindow() override { mainWindowClosed = true; }
    QString askFileName(const FileQuestion &question) override;
    void showTable(const QString &caption, const QString &text, const QStringList &header,
                   const QList<QStringList> &rows) override
    {
        tables.push_back({caption, text, header, rows});
    }

    QStringList texts() const;
    void clear() { boxes.clear(); }
};

} // namespace tk

#pragma once

#include "toolkit/UiServices.h"

#include <QPointer>
#include <QWidget>

namespace tk {

// The program's surroundings on screen: modal QMessageBoxes and dialogs
// (each runs a nested event loop in which the ticks keep coming), the
// desktop's "open", the main window, the file dialog and a table's window.
class QtUi : public UiServices {
public:
    void setMainWindow(QWidget *window) { m_main = window; }

    int messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) override;
    int runModal(Dialog &dialog) override;
    bool shellOpen(const QString &path) override;
    void closeMainWindow() override;
    QString askFileName(const FileQuestion &question) override;
    void showTable(const QString &caption, const QString &text, const QStringList &header,
                   const QList<QStringList> &rows) override;

private:
    QPointer<QWidget> m_main;
};

} // namespace tk

#pragma once

#include "toolkit/UiServices.h"

#include <functional>

namespace tk {

// Passes everything on to the services it wraps, and tells `onBox` of every
// message box the moment before it is shown: a modal box waits for the user,
// and what it says has happened by the time it opens.
class ReportingUi : public UiServices {
public:
    explicit ReportingUi(UiServices &inner)
        : m_inner(inner)
    {
    }

    std::function<void(const QString &text, const QString &caption, Icon icon)> onBox;
    // The front end's own look at each box (its status bar says what a
    // refusal said), told after onBox.
    std::function<void(const QString &text, const QString &caption, Icon icon)> alsoOnBox;

    UiServices &inner() { return m_inner; }

    int messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons) override;
    int runModal(Dialog &dialog) override { return m_inner.runModal(dialog); }
    bool shellOpen(const QString &path) override { return m_inner.shellOpen(path); }
    void closeMainWindow() override { m_inner.closeMainWindow(); }
    QString askFileName(const FileQuestion &question) override { return m_inner.askFileName(question); }
    void showTable(const QString &caption, const QString &text, const QStringList &header,
                   const QList<QStringList> &rows) override
    {
        m_inner.showTable(caption, text, header, rows);
    }

private:
    UiServices &m_inner;
};

} // namespace tk

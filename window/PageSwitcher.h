#pragma once

#include <QString>

#include <cstdint>

class CurtainSession;
namespace tk {
class Dialog;
}

// The page on show and the user's change of tab: refused while
// disconnected or while an operation runs, the unsaved-edits question, then
// the new page shown.
class PageSwitcher {
public:
    // `window` holds the tab control.
    PageSwitcher(CurtainSession &session, tk::Dialog &window);

    void onTabChange();

    // The position of the page on show, 0 .. 6.
    int current() const { return m_current; }
    void setCurrent(int index) { m_current = std::uint8_t(index); }
    // The answer to the last unsaved-edits question.
    int lastAnswer() const { return m_lastAnswer; }
    // Why the last change of tab was refused without a box; empty when it
    // was not refused so.
    const QString &refusal() const { return m_refusal; }

    // True when the page at that position has edits not yet written.
    bool hasUnsavedEdits(int pageIndex) const;

private:
    CurtainSession &m_session;
    tk::Dialog &m_window;
    std::uint8_t m_current = 0;
    int m_lastAnswer = 0;
    QString m_refusal;
};

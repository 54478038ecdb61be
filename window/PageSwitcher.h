#pragma once

class CKESTRADlg;

// The user's change of tab: refused while disconnected or while an
// operation runs, the unsaved-edits question, then the new page shown.
class PageSwitcher {
public:
    explicit PageSwitcher(CKESTRADlg &dlg);

    void OnTabChange();

    // True when the page at that position has edits not yet written.
    bool hasUnsavedEdits(int pageIndex) const;

private:
    CKESTRADlg &m_dlg;
};

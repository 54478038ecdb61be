#pragma once

#include "toolkit/Dialog.h"

class CKESTRADlg;
struct SharedState;
class DailyLog;

// One of the seven pages of the main window: a child dialog laid over the
// tab control. The main window runs its initialisation when it is created
// and again each time it is shown, then RefreshPage.
class Page : public tk::Dialog {
public:
    Page(int templateId, CKESTRADlg &dlg);

    // Reloads every control of the page from the register images.
    virtual void RefreshPage() = 0;

protected:
    CKESTRADlg &dlg() const { return m_dlg; }
    SharedState &st() const;
    DailyLog &log() const;

    // The warning every page button gives while no curtain is connected.
    // Returns true (and shows the box) when not connected.
    bool refuseUnconnected();

private:
    CKESTRADlg &m_dlg;
};

#pragma once

class CKESTRADlg;

// The help menu (help file, contact, update history) and the about box.
class HelpMenu {
public:
    explicit HelpMenu(CKESTRADlg &dlg);

    void OnAbout();
    void OnHelpFile();
    void OnContact();
    void OnUpdateHistory();

private:
    CKESTRADlg &m_dlg;
};

#pragma once

#include <QString>

class CKESTRADlg;

// The help menu (help file, contact, update history) and the about box.
class HelpMenu {
public:
    explicit HelpMenu(CKESTRADlg &dlg);

    void OnAbout();
    void OnHelpFile();
    void OnContact();
    void OnUpdateHistory();

    QString helpFilePath() const;

private:
    CKESTRADlg &m_dlg;
};

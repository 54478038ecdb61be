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

    // The guide in the window's language.
    QString helpFilePath() const;

private:
    QString helpFilePath(const QString &name) const;

    CKESTRADlg &m_dlg;
};

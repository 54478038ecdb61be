/*
 * Stores a reference to the dialog, which must outlive this object.
 */
#include "app/HelpMenu.h"

#include "app/CKESTRADlg.h"

HelpMenu::HelpMenu(CKESTRADlg &dlg)
    : m_dlg(dlg)
{
}

void HelpMenu::OnAbout() {}
void HelpMenu::OnHelpFile() {}
void HelpMenu::OnContact() {}
void HelpMenu::OnUpdateHistory() {}

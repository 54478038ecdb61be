/*
 * Keeps the dialog reference; no page index reports unsaved edits.
 */
#include "app/PageSwitcher.h"

#include "app/CKESTRADlg.h"

PageSwitcher::PageSwitcher(CKESTRADlg &dlg)
    : m_dlg(dlg)
{
}

void PageSwitcher::OnTabChange() {}

bool PageSwitcher::hasUnsavedEdits(int) const { return false; }

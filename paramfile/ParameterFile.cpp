#include "paramfile/ParameterFile.h"

#include "app/CKESTRADlg.h"

ParameterFile::ParameterFile(CKESTRADlg &dlg)
    : m_dlg(dlg)
{
}

void ParameterFile::OnSave() {}
void ParameterFile::OnImport() {}

#pragma once

class CKESTRADlg;

// Menu "保存参数" and "导入参数": Block3000 and the beam count to and from
// Setting/Parameter.ini.
class ParameterFile {
public:
    explicit ParameterFile(CKESTRADlg &dlg);

    void OnSave();
    void OnImport();

private:
    CKESTRADlg &m_dlg;
};

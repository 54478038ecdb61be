#pragma once

#include <QString>

class CKESTRADlg;
class ParameterIni;

// Menu "保存参数" and "导入参数": Block3000 and the beam count to and from
// Setting/Parameter.ini. Both work on the images only; a download of
// imported values is left to the engine.
class ParameterFile {
public:
    explicit ParameterFile(CKESTRADlg &dlg);

    // Menu 32773: the DeviceImage of Block3000 (what the curtain last
    // reported, never a page's unsaved edits) and the beam count.
    void OnSave();
    // Menu 32774: after the beam-count check, the file's values into both
    // images, the current page shown again, then the choice of LoadParameter.
    void OnImport();

    // Setting/Parameter.ini unless another file was named (kestra-cli's
    // save FILE and load FILE); the folder must exist either way.
    QString path() const;
    void setPath(const QString &path) { m_path = path; }

private:
    bool refuseUnconnected();
    void importValues(const ParameterIni &file);
    void offerDownload();

    CKESTRADlg &m_dlg;
    QString m_path;
};

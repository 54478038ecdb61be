#include "paramfile/ParameterFile.h"

#include "app/CKESTRADlg.h"
#include "app/SaveFailureReport.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"

#include <QDir>
#include <QFileInfo>

ParameterFile::ParameterFile(CKESTRADlg &dlg)
    : m_dlg(dlg)
{
}

QString ParameterFile::path() const
{
    return m_path.isEmpty() ? m_dlg.settingDir() + QStringLiteral("/Parameter.ini") : m_path;
}

bool ParameterFile::refuseUnconnected()
{
    if (m_dlg.state().connected)
        return false;
    m_dlg.ui().messageBox(QStringLiteral("请先连接光栅"), QString(), tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

// The Setting folder is part of the installation: without it nothing is
// written, and nothing is said. A save that fails leaves the file that was
// there and says why.
void ParameterFile::OnSave()
{
    m_dlg.log().LogLine(QStringLiteral("点击【文件—保存参数】"));
    if (refuseUnconnected()) {
        m_dlg.log().LogLine(QStringLiteral("请先连接光栅"));
        return;
    }
    m_dlg.ui().messageBox(QStringLiteral("请注意保存的是当前光栅的运行参数"), QStringLiteral("保存所有参数"),
                          tk::Icon::Warning, tk::Buttons::Ok);

    const SharedState &st = m_dlg.state();
    ParameterIni file(path());
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
        file.setRegister(slot, st.Block3000.DeviceImage[slot]);
    file.setBeamCount(st.Block4000.dev(0x4002));
    if (QFileInfo(path()).absoluteDir().exists())
        reportSaveFailure(m_dlg.ui(), m_dlg.log(), file.save());
}

// A file from a curtain with another number of beams would put a mask and
// output windows meant for other beams on this one; a missing file or entry
// reads 0 beams and is refused the same way.
void ParameterFile::OnImport()
{
    m_dlg.log().LogLine(QStringLiteral("点击【文件—导入参数】"));
    if (refuseUnconnected())
        return;

    const ParameterIni file(path());
    if (file.beamCount() != m_dlg.state().ChannelCount) {
        m_dlg.ui().messageBox(QStringLiteral("保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用"),
                              QStringLiteral("参数不匹配"), tk::Icon::Error, tk::Buttons::Ok);
        return;
    }
    importValues(file);
    m_dlg.showCurrentPage();
    offerDownload();
}

// Both images take the values, so no page counts them as unsaved edits; a
// page's pending edits are replaced without a question.
void ParameterFile::importValues(const ParameterIni &file)
{
    Block3000Type &block = m_dlg.state().Block3000;
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot) {
        block.DeviceImage[slot] = file.registerValue(slot);
        block.EditImage[slot] = block.DeviceImage[slot];
    }
}

// The download runs in the engine from its next poll slot, once it has the
// line: while another operation holds it, the values stay imported and
// nothing is sent.
void ParameterFile::offerDownload()
{
    LoadParameter choice(m_dlg.ui());
    if (m_dlg.ui().runModal(choice) == LoadParameter::kOnlyImport) {
        m_dlg.ui().messageBox(QStringLiteral("导入成功\r\n已更新GUI"), QStringLiteral("导入所有参数"),
                              tk::Icon::Information, tk::Buttons::Ok);
        return;
    }
    if (!m_dlg.engine().claimLine(engine::Op::WriteAll))
        return;
    SharedState &st = m_dlg.state();
    st.reqWriteAll = 1;
    st.stageWriteAll = 0;
    st.busyWriteAll = 1;
}

#include "paramfile/ParameterFile.h"

#include "engine/ConnectFirst.h"
#include "engine/TransactionEngine.h"
#include "model/Registers.h"
#include "model/SharedState.h"
#include "pages/Page.h"
#include "pages/PageHost.h"
#include "pages/config/ConfigPage.h"
#include "paramfile/LoadParameter.h"
#include "paramfile/ParameterIni.h"
#include "setting/DailyLog.h"
#include "setting/SaveFailureReport.h"
#include "toolkit/UiServices.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The box lists this many entries; the rest are counted.
constexpr int kProblemsShown = 10;

QString keyName(int key) { return QStringLiteral("%1 (0x%2)").arg(key).arg(QString::number(key, 16).toUpper()); }

} // namespace

ParameterFile::ParameterFile(PageHost &host)
    : m_host(host)
{
}

QString ParameterFile::path() const
{
    return m_path.isEmpty() ? m_host.settingDir() + QStringLiteral("/Parameter.ini") : m_path;
}

bool ParameterFile::refuseUnconnected()
{
    return Page::refuseOffline(m_host.state(), m_host.pageUi()) ||
           engine::refuseUnconnected(m_host.state(), m_host.pageUi());
}

// The Setting folder is part of the installation: without it nothing is
// written, and nothing is said. A save that fails leaves the file that was
// there and says why.
ParameterFile::Save ParameterFile::onSave()
{
    m_host.log().LogLine(QStringLiteral("点击【文件—保存参数】"));
    if (refuseUnconnected()) // the refusal's box is logged as it opens
        return Save::NotConnected;
    m_host.pageUi().messageBox(QStringLiteral("请注意保存的是当前光栅的运行参数"), QStringLiteral("保存所有参数"),
                               tk::Icon::Warning, tk::Buttons::Ok);

    const SharedState &st = m_host.state();
    ParameterIni file(path());
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot)
        file.setRegister(slot, st.Block3000.DeviceImage[slot]);
    file.setBeamCount(st.Block4000.dev(reg::ReceiverBeams));
    if (!QFileInfo(path()).absoluteDir().exists())
        return Save::NotWritten;
    const FileWriteResult result = file.save();
    reportSaveFailure(m_host.pageUi(), m_host.log(), result);
    return result ? Save::Saved : Save::NotWritten;
}

// A file from a curtain with another number of beams would put a mask and
// output windows meant for other beams on this one. A file that cannot be
// read, or whose entries are missing, not numbers or beyond what the pages
// allow, is refused before anything changes, and the box says which.
ParameterFile::Import ParameterFile::onImport()
{
    m_host.log().LogLine(QStringLiteral("点击【文件—导入参数】"));
    m_problems.clear();
    if (refuseUnconnected())
        return Import::NotConnected;

    const ParameterIni file(path());
    if (refuseUnreadable(file))
        return Import::Unreadable;
    int beams = 0;
    if (file.beamCountEntry(&beams) && beams != m_host.state().ChannelCount) {
        m_host.pageUi().messageBox(QStringLiteral("保存的设置参数通道数和当前光栅通道数不匹配\r\n当前参数无法导入使用"),
                                   QStringLiteral("参数不匹配"), tk::Icon::Error, tk::Buttons::Ok);
        return Import::BeamMismatch;
    }
    if (refuseInvalid(file))
        return Import::Invalid;
    const auto curtainValues = m_host.state().Block3000.DeviceImage;
    importValues(file);
    m_host.showCurrentPage();
    return offerDownload(curtainValues);
}

bool ParameterFile::refuseUnreadable(const ParameterIni &file)
{
    if (file.status() == PrivateProfile::Status::Read && !file.holdsNoParameters())
        return false;
    const QString reason = file.status() == PrivateProfile::Status::Read
                               ? QStringLiteral("文件中没有参数，不是参数文件")
                               : file.statusText();
    const QString text = QStringLiteral("无法读取参数文件：%1\r\n原因：%2\r\n没有导入任何参数")
                             .arg(QDir::toNativeSeparators(path()), reason);
    m_host.log().LogLine(text);
    m_host.pageUi().messageBox(text, QStringLiteral("导入所有参数"), tk::Icon::Error, tk::Buttons::Ok);
    return true;
}

bool ParameterFile::refuseInvalid(const ParameterIni &file)
{
    m_problems = file.problems(m_host.state().ChannelCount);
    if (m_problems.isEmpty())
        return false;
    QStringList lines;
    for (const ParameterIni::Problem &p : m_problems.mid(0, kProblemsShown))
        lines.append(QStringLiteral("%1：%2").arg(keyName(p.key), p.reason));
    if (m_problems.size() > kProblemsShown)
        lines.append(QStringLiteral("……另有 %1 项").arg(m_problems.size() - kProblemsShown));
    const QString text = QStringLiteral("参数文件有误，没有导入任何参数：%1\r\n%2")
                             .arg(QDir::toNativeSeparators(path()), lines.join(QStringLiteral("\r\n")));
    m_host.log().LogLine(text);
    m_host.pageUi().messageBox(text, QStringLiteral("导入所有参数"), tk::Icon::Error, tk::Buttons::Ok);
    return true;
}

// Both images take the values, so no page counts them as unsaved edits; a
// page's pending edits are replaced without a question.
void ParameterFile::importValues(const ParameterIni &file)
{
    Block3000Type &block = m_host.state().Block3000;
    for (int slot = 0; slot < ParameterIni::kRegisterCount; ++slot) {
        block.DeviceImage[slot] = file.registerValue(slot);
        block.EditImage[slot] = block.DeviceImage[slot];
    }
}

// The download runs in the engine from its next poll slot, once it has the
// line: while another operation holds it, the values stay imported and
// nothing is sent. While it runs, the imported values wait in the EditImage
// and the DeviceImage goes back to what the curtain last reported, so that a
// download that does not take leaves the curtain's values behind; one that
// does reads them back.
ParameterFile::Import ParameterFile::offerDownload(const std::array<std::int32_t, Block3000Type::count> &curtainValues)
{
    LoadParameter choice(m_host.pageUi());
    if (m_host.pageUi().runModal(choice) == LoadParameter::kOnlyImport) {
        m_host.pageUi().messageBox(QStringLiteral("导入成功\r\n已更新GUI"), QStringLiteral("导入所有参数"),
                                   tk::Icon::Information, tk::Buttons::Ok);
        return Import::Imported;
    }
    if (!m_host.engine().claimLine(engine::Op::WriteAll))
        return Import::LineBusy;
    SharedState &st = m_host.state();
    st.Block3000.DeviceImage = curtainValues;
    st.reqWriteAll = 1;
    st.stageWriteAll = WriteStage::Send;
    st.busyWriteAll = 1;
    return Import::Downloading;
}

void ParameterFile::operationEnded(const engine::OperationOutcome &outcome)
{
    if (outcome.op != engine::Op::WriteAll || !outcome.write || *outcome.write == engine::WriteOutcome::Verified)
        return;
    m_host.state().Block3000.discardEdits(0, Block3000Type::count - 1);
    m_host.showCurrentPage();
    m_host.log().LogLine(QString::fromUtf8(pages::ConfigPage::kCurtainValuesShown));
}

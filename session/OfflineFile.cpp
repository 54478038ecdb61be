// The session's parameter file opened without a curtain.

#include "session/CurtainSession.h"

#include "engine/Operations.h"
#include "model/Registers.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("离线参数文件");

} // namespace

bool CurtainSession::openOffline(const QString &path)
{
    const QString shown = QDir::toNativeSeparators(path);
    if (m_state.connected || engine::Operations::holder(m_state) || replay()) {
        m_ui.messageBox(QStringLiteral("已连接光栅或正在通讯：请先断开连接，再离线打开参数文件"), kCaption,
                        tk::Icon::Warning, tk::Buttons::Ok);
        return false;
    }
    auto file = std::make_unique<OfflineParameters>(QFileInfo(path).absoluteFilePath());
    QString reason;
    if (!file->open(&reason)) {
        m_ui.messageBox(QStringLiteral("无法打开参数文件：%1\r\n原因：%2").arg(shown, reason), kCaption,
                        tk::Icon::Error, tk::Buttons::Ok);
        return false;
    }
    m_offline = std::move(file);
    m_offline->fill(m_state);
    m_state.offline = 1;
    m_log.LogLine(QStringLiteral("离线打开参数文件：%1").arg(shown));
    m_frontEnd.showCurrentPage();
    return true;
}

bool CurtainSession::saveOffline()
{
    if (!m_offline)
        return false;
    const OfflineParameters::Values edits = m_state.Block3000.EditImage;
    if (const std::optional<QString> refusal = m_offline->check(edits)) {
        m_ui.messageBox(*refusal, kCaption, tk::Icon::Warning, tk::Buttons::Ok);
        return false;
    }
    const FileWriteResult saved = m_offline->save(edits);
    const QString shown = QDir::toNativeSeparators(m_offline->path());
    if (!saved) {
        m_log.LogLine(QStringLiteral("无法保存参数文件：%1（%2）").arg(shown, saved.detail()));
        m_ui.messageBox(QStringLiteral("无法保存参数文件：%1\r\n原因：%2").arg(shown, saved.causeText()), kCaption,
                        tk::Icon::Error, tk::Buttons::Ok);
        return false;
    }
    // The file holds the edits now: the pages have none left unsaved.
    m_state.Block3000.DeviceImage = edits;
    m_log.LogLine(QStringLiteral("离线参数文件已保存：%1").arg(shown));
    return true;
}

void CurtainSession::closeOffline()
{
    if (!m_offline)
        return;
    m_log.LogLine(QStringLiteral("关闭离线参数文件：%1").arg(QDir::toNativeSeparators(m_offline->path())));
    m_offline.reset();
    m_state.offline = 0;
    m_state.Block3000 = Block3000Type{};
    m_state.Block4000.dev(reg::ReceiverBeams) = 0;
    m_state.ChannelCount = 0;
    m_frontEnd.showCurrentPage();
}

QString CurtainSession::offlinePath() const { return m_offline ? m_offline->path() : QString(); }

QString CurtainSession::offlineText() const
{
    return m_offline ? QStringLiteral("离线：%1").arg(QDir::toNativeSeparators(m_offline->path())) : QString();
}

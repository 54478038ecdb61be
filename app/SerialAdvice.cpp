/*
 * Chooses the advice text for a serial port that failed to open or was lost. Network ports are
 * filtered out first, since the hints concern a local device. For a refused port, the user's
 * rights on the device node decide between the two causes.
 */
#include "app/SerialAdvice.h"

#include "link/TcpSerialBackend.h"

#include <QFile>
#include <QFileInfo>

#include <unistd.h>

using OpenResult = serial::SerialBackend::OpenResult;
using Fatal = serial::SerialBackend::Fatal;

QString SerialAdvice::forFailedOpen(const QString &portName, OpenResult result)
{
    if (serial::TcpSerialBackend::handles(portName))
        return {};
    switch (result) {
    case OpenResult::AccessDenied:
        return accessAdvice(portName, userMayOpen(portName));
    case OpenResult::NotFound:
        return QStringLiteral("串口 %1 已不存在：USB 转换器可能已拔出。请插好后从列表中重新选择串口。").arg(portName);
    case OpenResult::Ok:
    case OpenResult::OtherError:
        break;
    }
    return {};
}

QString SerialAdvice::forBrokenLine(const QString &portName, Fatal fatal)
{
    // Other fatal errors say nothing about unplugging, so they get no advice.
    if (fatal != Fatal::ResourceLost || serial::TcpSerialBackend::handles(portName))
        return {};
    return QStringLiteral("串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。").arg(portName);
}

QString SerialAdvice::accessAdvice(const QString &portName, bool userMayOpen)
{
    if (!userMayOpen)
        return QStringLiteral("当前用户没有使用串口 %1 的权限。请把用户加入 dialout 组"
                              "（sudo usermod -aG dialout $USER），然后注销并重新登录。")
            .arg(portName);
    return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序后再试。").arg(portName);
}

bool SerialAdvice::userMayOpen(const QString &portName)
{
    const QFileInfo node(portName);
    // Without a node there are no rights to lack, so accessAdvice() then names another program as
    // the cause.
    if (!node.exists())
        return true;
    // Both rights are needed; read access alone counts as refused.
    return ::access(QFile::encodeName(node.absoluteFilePath()).constData(), R_OK | W_OK) == 0;
}

/*
 * Turns the outcome of a failed open or a broken line into Chinese advice for the user, or an
 * empty string when there is none to give. The kind of port name is weighed before the error code,
 * and only a refused device leads on to the node's rights. Nothing is kept between calls.
 */
#include "link/SerialAdvice.h"

#include "link/PortName.h"

using OpenResult = serial::SerialBackend::OpenResult;
using Fatal = serial::SerialBackend::Fatal;

namespace {

// Where a Windows user sees whether an adapter and its driver are there.
QString goneAdvice(const QString &portName, SerialAdvice::System system)
{
    if (system == SerialAdvice::System::Windows)
        return QStringLiteral("串口 %1 已不存在：USB 转换器可能已拔出，或尚未安装驱动程序。请插好转换器"
                              "（装好驱动后，设备管理器的“端口 (COM 和 LPT)”下会列出它），"
                              "然后从列表中重新选择串口。")
            .arg(portName);
    return QStringLiteral("串口 %1 已不存在：USB 转换器可能已拔出。请插好后从列表中重新选择串口。").arg(portName);
}

} // namespace

QString SerialAdvice::forFailedOpen(const QString &portName, OpenResult result, System system)
{
    // Network names are settled before the switch because TcpSerialBackend answers NotFound for a
    // malformed address, a refusal and a time-out alike; goneAdvice would then talk of a USB
    // adapter.
    const serial::PortName port(portName);
    if (port.isGateway())
        return result == OpenResult::Ok ? QString()
                                        : QStringLiteral("请检查 Modbus TCP 网关的地址和端口（%1）是否正确，"
                                                         "网关是否已开启，网络是否畅通。")
                                              .arg(portName);
    if (port.isNetwork())
        return result == OpenResult::Ok ? QString()
                                        : QStringLiteral("请检查网络串口服务器的地址和端口（%1）是否正确，"
                                                         "服务器是否已开启，网络是否畅通。")
                                              .arg(portName);
    switch (result) {
    // The rights are read now, after the refusal, not at the moment of the open.
    case OpenResult::AccessDenied: return accessAdvice(portName, nodeRights(portName), system);
    case OpenResult::NotFound: return goneAdvice(portName, system);
    case OpenResult::Ok:
    case OpenResult::OtherError: break;
    }
    return {};
}

QString SerialAdvice::forBrokenLine(const QString &portName, Fatal fatal, System)
{
    // TcpSerialBackend also reports a dropped connection as ResourceLost, but there is no adapter
    // to plug back in.
    if (fatal != Fatal::ResourceLost || serial::PortName(portName).isNetwork())
        return {};
    return QStringLiteral("串口 %1 已断开：USB 转换器可能已拔出。请插好后重新连接。").arg(portName);
}

// Windows lets one program at a time open a port, whoever the user is.
// A node its group may use (dialout, uucp…) is cured by joining that group;
// one that is its owner's alone (root:root 600) is not.
QString SerialAdvice::accessAdvice(const QString &portName, const NodeRights &rights, System system)
{
    if (system == System::Windows)
        return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序（例如另一个串口终端程序）后再试。")
            .arg(portName);
    // An empty group name would leave the command incomplete. The one group argument fills both %2
    // places: "dialout" gives "sudo adduser $USER dialout".
    if (!rights.userMayOpen && rights.groupMayUse && !rights.group.isEmpty())
        return QStringLiteral("当前用户没有使用串口 %1 的权限。请把用户加入 %2 组"
                              "（sudo adduser $USER %2），然后注销并重新登录。")
            .arg(portName, rights.group);
    if (!rights.userMayOpen)
        return QStringLiteral("当前用户没有使用串口 %1 的权限：设备只允许其属主 %2 读写，加入用户组也无济于事。"
                              "请添加一条 udev 规则，让 dialout 组可以读写它"
                              "（例如 SUBSYSTEM==\"tty\", GROUP=\"dialout\", MODE=\"0660\"），"
                              "或用 sudo 运行。")
            .arg(portName, rights.owner.isEmpty() ? QStringLiteral("root") : rights.owner);
    // Reached when the rights do not explain the refusal, including NodeRights left at its
    // defaults, where userMayOpen is true.
    return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序后再试。").arg(portName);
}

/*
 * Passes each box on and remembers, across two boxes in a row, which port was refused. The kit's
 * box puts the port in m_refusedPort, the caller's box directly after it moves the port to
 * m_advisable, and adviseIfRefused() uses it up. Boxes are recognised by their exact texts, so the
 * constants must match what is shown.
 */
#include "app/SerialAdviceUi.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// The system's texts this advice follows.
const QString kKitOpenCaption = QStringLiteral("COM InitPort Error");
const QString kKitAccessDenied = QStringLiteral(" ERROR_ACCESS_DENIED,");
const QString kPortNotOpened = QStringLiteral("没有发现此串口或被占用");

} // namespace

SerialAdviceUi::SerialAdviceUi(tk::UiServices &inner, LogLine log)
    : m_inner(inner)
    , m_log(std::move(log))
{
}

int SerialAdviceUi::messageBox(const QString &text, const QString &caption, tk::Icon icon, tk::Buttons buttons)
{
    const int answer = m_inner.messageBox(text, caption, icon, buttons);
    m_advisable.clear();
    if (caption == kKitOpenCaption) {
        // "<port> ERROR_ACCESS_DENIED,Error Code:5": the port is named first.
        const qsizetype at = text.indexOf(kKitAccessDenied);
        m_refusedPort = at > 0 ? text.left(at) : QString();
        return answer;
    }
    if (text == kPortNotOpened)
        m_advisable = m_refusedPort;
    // Any box but the kit's ends the pair, so one that comes in between leaves no advice.
    m_refusedPort.clear();
    return answer;
}

void SerialAdviceUi::adviseIfRefused()
{
    if (m_advisable.isEmpty())
        return;
    const QString advice = accessAdvice(m_advisable, userMayOpen(m_advisable));
    // Cleared before the box is shown, so a second call stays silent.
    m_advisable.clear();
    if (m_log)
        m_log(advice);
    m_inner.messageBox(advice, QString::fromUtf8(kCaption), tk::Icon::Information, tk::Buttons::Ok);
}

QString SerialAdviceUi::accessAdvice(const QString &portName, bool userMayOpen)
{
    if (!userMayOpen)
        return QStringLiteral("当前用户没有使用串口 %1 的权限。请把用户加入 dialout 组"
                              "（sudo usermod -aG dialout $USER），然后注销并重新登录。")
            .arg(portName);
    return QStringLiteral("串口 %1 正被其他程序占用。请关闭占用它的程序后再试。").arg(portName);
}

bool SerialAdviceUi::userMayOpen(const QString &portName)
{
    const QFileInfo node(portName);
    if (!node.exists())
        return true;
    // access() judges by the process's own groups, so a new dialout membership counts only after
    // logging in again.
    return ::access(QFile::encodeName(node.absoluteFilePath()).constData(), R_OK | W_OK) == 0;
}

/*
 * Checks the connected flag and, when it is zero, shows a warning before returning true, so
 * callers stop there.
 */
#include "engine/ConnectFirst.h"

#include "model/SharedState.h"
#include "toolkit/UiServices.h"

namespace engine {

bool refuseUnconnected(const SharedState &st, tk::UiServices &ui, const QString &caption)
{
    if (st.connected)
        return false;
    ui.messageBox(QStringLiteral("请先连接光栅"), caption, tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

} // namespace engine

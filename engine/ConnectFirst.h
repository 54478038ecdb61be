#pragma once

#include <QString>

struct SharedState;

namespace tk {
class UiServices;
}

namespace engine {

// What every command that needs the curtain says while none is connected:
// the box "请先连接光栅" (the window logs it as it opens). The page buttons
// and the tabs title it "连接"; the menu commands leave the caption to the
// system. True when refused.
bool refuseUnconnected(const SharedState &st, tk::UiServices &ui, const QString &caption = QString());

} // namespace engine

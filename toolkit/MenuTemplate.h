#pragma once

#include <vector>

namespace tk {

struct MenuItem {
    int command = 0;        // 0 marks a separator
    const char *text = "";  // UTF-8
    bool checkable = false; // ticked and unticked by its dialog's menu state
};

struct MenuPopup {
    const char *text = "";
    std::vector<MenuItem> items;
};

struct MenuTemplate {
    int id = 0;
    std::vector<MenuPopup> popups;
};

// The menu resource with that id, or nullptr.
const MenuTemplate *findMenuTemplate(int id);

// The string resource with that id (UTF-8), or "" when there is none.
const char *loadString(int id);

} // namespace tk

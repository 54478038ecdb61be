#pragma once

#include "toolkit/Control.h"
#include "toolkit/DialogTemplate.h"
#include "toolkit/UiServices.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace tk {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

struct FontSpec {
    QString face;   // a face name as the program asks for it ("宋体")
    int points = 0; // 0: keep the dialog's font
    bool operator==(const FontSpec &) const = default;
};

// The per-control colour and font hook: what a dialog asks for when one of
// its controls is painted. Empty members keep the toolkit's defaults.
struct ControlLook {
    std::optional<Rgb> textColor;
    std::optional<Rgb> textBackground;
    FontSpec font;
};

// A dialog as a set of controls keyed by their ids, plus handlers by id. The
// user's actions arrive through the user* entry points (from the Qt layer or
// from tests); a disabled or hidden control takes no action, as on screen.
class Dialog {
public:
    Dialog(int templateId, UiServices &ui);
    virtual ~Dialog();

    Dialog(const Dialog &) = delete;
    Dialog &operator=(const Dialog &) = delete;

    const DialogTemplate &tmpl() const { return *m_tmpl; }
    UiServices &ui() const { return *m_ui; }

    Control &ctl(int id);
    const Control &ctl(int id) const;
    Control *findCtl(int id);
    const std::map<int, Control> &controls() const { return m_controls; }

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Ends a modal run of this dialog with the given result.
    void endDialog(int result);
    std::optional<int> endResult() const { return m_endResult; }
    void resetEndResult() { m_endResult.reset(); }

    // --- the user's actions -------------------------------------------
    void userClick(int id);
    void userSelect(int id, int index);
    void userEdit(int id, const QString &text);
    void userSpin(int id, int delta);
    void userTab(int id, int index);
    void userMouseMove(double x, double y);   // dialog units
    void userDoubleClick(double x, double y); // dialog units
    void userMenu(int command);
    void userSysCommand(int command);
    void userCancel(); // Esc or the close box

    // Runs after each of the user's actions above (the mouse merely moving
    // excepted), once its handler is done.
    void setAfterUserAction(std::function<void()> hook) { m_afterUserAction = std::move(hook); }
    // The user acted outside the actions above (answered a box the program
    // asked by itself, as for an adapter that came back, or acted in
    // another window): the hook runs as after an action.
    void userActedElsewhere();

    // --- menu items: ticked or greyed, as the user sees them -----------
    struct MenuItemState {
        bool checked = false;
        bool enabled = true;
    };
    const MenuItemState &menuItem(int command) const;
    void setMenuChecked(int command, bool checked);
    void setMenuEnabled(int command, bool enabled);

    // --- handlers ------------------------------------------------------
    virtual void onInitDialog() {}
    virtual void onClicked(int id);
    virtual void onSelChange(int) {}
    virtual void onEditChange(int) {}
    virtual void onSpin(int, int) {}
    virtual void onTabChange(int) {}
    virtual void onMouseMove(double, double) {}
    virtual void onDoubleClick(double, double) {}
    virtual void onMenu(int) {}
    virtual void onSysCommand(int) {}
    virtual void onCancel() { endDialog(IDCANCEL); }
    virtual ControlLook ctlColor(int) const { return {}; }

    // Reads an edit as an unsigned decimal number. Text that is not one
    // gets the toolkit's prompt and the edit shows the previous value again.
    bool ddxUInt(int id, unsigned &field, unsigned maximum = 0xFFFFFFFFu);
    void showUInt(int id, unsigned value);

    // The renderer listens here: id of the changed control, or 0 for the
    // dialog itself (visibility, end of a modal run).
    using Listener = std::function<void(int id)>;
    void setListener(Listener listener) { m_listener = std::move(listener); }

private:
    friend class Control;
    struct UserAction;
    void controlChanged(int id);
    bool acceptsInput(int id) const;

    const DialogTemplate *m_tmpl;
    UiServices *m_ui;
    std::map<int, Control> m_controls;
    bool m_visible = true;
    std::optional<int> m_endResult;
    Listener m_listener;
    std::function<void()> m_afterUserAction;
    std::map<int, MenuItemState> m_menuItems;
};

// Message used by ddxUInt when an edit does not hold an unsigned number.
extern const char *const kUIntPrompt;

} // namespace tk

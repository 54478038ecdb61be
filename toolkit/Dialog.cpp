/*
 * Runs a dialog without widgets: user actions come in, state changes go out. A user* method first
 * checks that the action is allowed where a control or menu item is concerned, then updates the
 * control's state and calls the virtual handler. Controls report each change through
 * controlChanged to the one listener, while the handler may still be running. The after-action
 * hook follows when the UserAction in that method goes out of scope.
 */
#include "toolkit/Dialog.h"

#include <QtGlobal>

#include <stdexcept>

namespace tk {

const char *const kUIntPrompt = "请输入一个无符号整数。";

Dialog::Dialog(int templateId, UiServices &ui)
    : m_tmpl(findDialogTemplate(templateId))
    , m_ui(&ui)
{
    // Must come before the loop, which reads the template.
    if (!m_tmpl)
        throw std::logic_error("no dialog template " + std::to_string(templateId));
    // Three statics without an id get the keys -1, -2 and -3, in template order.
    int unnamed = -1;
    for (const ControlTemplate &c : m_tmpl->controls) {
        // Statics without an id get keys below zero so that they still exist
        // as state (the renderer shows them) without clashing.
        const int key = c.id == kNoId ? unnamed-- : c.id;
        // Built in place in the map, whose nodes do not move, so references from ctl() stay valid
        // as long as the dialog.
        m_controls.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(this, c));
    }
}

Dialog::~Dialog() = default;

Control &Dialog::ctl(int id)
{
    auto it = m_controls.find(id);
    if (it == m_controls.end())
        throw std::logic_error("dialog " + std::to_string(m_tmpl->id) + " has no control " + std::to_string(id));
    return it->second;
}

// The cast only shares the lookup; the other overload changes nothing.
const Control &Dialog::ctl(int id) const { return const_cast<Dialog *>(this)->ctl(id); }

Control *Dialog::findCtl(int id)
{
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : &it->second;
}

void Dialog::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    controlChanged(0);
}

void Dialog::endDialog(int result)
{
    // Reported even when the result is the same as before, unlike a repeated setVisible.
    m_endResult = result;
    controlChanged(0);
}

void Dialog::controlChanged(int id)
{
    if (m_listener)
        m_listener(id);
}

bool Dialog::acceptsInput(int id) const
{
    // An unknown id is refused quietly here, so the ctl() calls that follow this check cannot
    // throw.
    auto it = m_controls.find(id);
    return it != m_controls.end() && it->second.enabled() && it->second.visible();
}

// Whoever listens learns of every action once its handler has run.
struct Dialog::UserAction {
    explicit UserAction(const Dialog &d)
        : dialog(d)
    {
    }
    // The hook is read from the dialog here, so a handler must not destroy its own dialog.
    ~UserAction()
    {
        if (dialog.m_afterUserAction)
            dialog.m_afterUserAction();
    }
    const Dialog &dialog;
};

// The action ends at once, which runs the hook with no handler before it.
void Dialog::userActedElsewhere() { UserAction action(*this); }

void Dialog::userClick(int id)
{
    if (!acceptsInput(id))
        return;
    UserAction action(*this);
    Control &c = ctl(id);
    // Toggled before the handler, so onClicked already sees the new state. Any nonzero check
    // becomes 0.
    if (c.kind() == Kind::CheckBox)
        c.setCheck(c.check() ? 0 : 1);
    onClicked(id);
}

void Dialog::userSelect(int id, int index)
{
    if (!acceptsInput(id))
        return;
    UserAction action(*this);
    // The handler runs even when the same index is chosen again; only the listener is spared.
    ctl(id).setCurSel(index);
    onSelChange(id);
}

void Dialog::userEdit(int id, const QString &text)
{
    if (!acceptsInput(id) || ctl(id).tmpl().style & ReadOnly)
        return;
    UserAction action(*this);
    ctl(id).setText(text);
    onEditChange(id);
}

void Dialog::userSpin(int id, int delta)
{
    if (!acceptsInput(id))
        return;
    UserAction action(*this);
    onSpin(id, delta);
}

void Dialog::userTab(int id, int index)
{
    if (!acceptsInput(id))
        return;
    UserAction action(*this);
    ctl(id).setCurSel(index);
    onTabChange(id);
}

void Dialog::userMouseMove(double x, double y) { onMouseMove(x, y); }

void Dialog::userDoubleClick(double x, double y)
{
    UserAction action(*this);
    onDoubleClick(x, y);
}

// A greyed menu item takes no action, as on screen.
void Dialog::userMenu(int command)
{
    if (!menuItem(command).enabled)
        return;
    UserAction action(*this);
    onMenu(command);
}

void Dialog::userSysCommand(int command)
{
    UserAction action(*this);
    onSysCommand(command);
}

void Dialog::userCancel()
{
    UserAction action(*this);
    onCancel();
}

const Dialog::MenuItemState &Dialog::menuItem(int command) const
{
    // Shared by all commands never set: unticked and enabled. Being static, it can be returned by
    // reference, and a lookup adds no entry.
    static const MenuItemState plain;
    const auto it = m_menuItems.find(command);
    return it == m_menuItems.end() ? plain : it->second;
}

// The first use of a command creates its entry with the defaults, so ticking it leaves it enabled.
void Dialog::setMenuChecked(int command, bool checked) { m_menuItems[command].checked = checked; }
void Dialog::setMenuEnabled(int command, bool enabled) { m_menuItems[command].enabled = enabled; }

void Dialog::onClicked(int id)
{
    // The default buttons of every dialog: OK and Cancel end a modal run.
    if (id == IDOK || id == IDCANCEL)
        endDialog(id);
}

bool Dialog::ddxUInt(int id, unsigned &field, unsigned maximum)
{
    const QString text = ctl(id).text().trimmed();
    bool ok = !text.isEmpty();
    // isDigit also accepts digits of other scripts, hence the ASCII limit. Signs, inner spaces and
    // empty text fail too.
    for (QChar ch : text)
        ok = ok && ch.isDigit() && ch.unicode() < 128;
    // Parsed in 64 bits, so 4294967296 is read correctly and then refused by the maximum; a number
    // too long even for that clears ok.
    const qulonglong value = ok ? text.toULongLong(&ok) : 0;
    if (!ok || value > maximum) {
        ui().messageBox(QString::fromUtf8(kUIntPrompt), QStringLiteral("KESTRA"), Icon::Warning, Buttons::Ok);
        // The field is untouched on failure, so it still holds the value to put back once the box
        // is closed.
        showUInt(id, field);
        return false;
    }
    field = unsigned(value);
    return true;
}

void Dialog::showUInt(int id, unsigned value) { ctl(id).setText(QString::number(value)); }

} // namespace tk

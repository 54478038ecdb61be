/*
 * Holds the state of one dialog control and reports changes to the owning Dialog. A control starts
 * from its template, which it keeps by pointer, so the template must outlive it. Most setters
 * return early when the value is unchanged, so the dialog's listener hears only of real changes;
 * the two that add items report each time.
 */
#include "toolkit/Control.h"

#include "toolkit/Dialog.h"

namespace tk {

Control::Control(Dialog *owner, const ControlTemplate &tmpl)
    : m_owner(owner)
    , m_tmpl(&tmpl)
    , m_text(QString::fromUtf8(tmpl.text))
    , m_enabled(!(tmpl.style & Disabled))
    , m_visible(!(tmpl.style & Hidden))
    , m_bitmap(tmpl.resource)
{
    for (const char *item : tmpl.items)
        m_items.append(QString::fromUtf8(item));
    // These kinds start with empty text even when the template gives one.
    if (tmpl.kind == Kind::DropList || tmpl.kind == Kind::Tab)
        m_text.clear();
}

void Control::changed() { m_owner->controlChanged(id()); }

void Control::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    changed();
}

void Control::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    changed();
}

void Control::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    changed();
}

void Control::resetContent()
{
    if (m_items.isEmpty() && m_curSel == -1)
        return;
    m_items.clear();
    m_itemDetails.clear();
    m_curSel = -1;
    changed();
}

void Control::setItemDetails(const QStringList &details)
{
    if (m_itemDetails == details)
        return;
    m_itemDetails = details;
    changed();
}

int Control::addString(const QString &item)
{
    m_items.append(item);
    changed();
    return int(m_items.size()) - 1;
}

int Control::insertString(int position, const QString &item)
{
    // A position outside the list appends. It is settled before the selection is compared with it
    // below.
    if (position < 0 || position > m_items.size())
        position = int(m_items.size());
    m_items.insert(position, item);
    // Keeps the same item selected: with item 2 selected, an insert at 1 makes it 3. No selection
    // (-1) is below every position and stays.
    if (m_curSel >= position)
        ++m_curSel;
    changed();
    return position;
}

void Control::setCurSel(int index)
{
    // Mapped to -1 before the comparison, so a second invalid index reports nothing.
    if (index < 0 || index >= m_items.size())
        index = -1;
    if (index == m_curSel)
        return;
    m_curSel = index;
    changed();
}

QString Control::selectedText() const { return m_curSel >= 0 ? m_items.at(m_curSel) : QString(); }

void Control::setCheck(int state)
{
    if (state == m_check)
        return;
    m_check = state;
    changed();
}

void Control::setBitmap(int resourceId)
{
    if (resourceId == m_bitmap)
        return;
    m_bitmap = resourceId;
    changed();
}

void Control::setGreyed(bool greyed)
{
    if (greyed == m_greyed)
        return;
    m_greyed = greyed;
    changed();
}

} // namespace tk

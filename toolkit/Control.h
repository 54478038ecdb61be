#pragma once

#include "toolkit/DialogTemplate.h"

#include <QString>
#include <QStringList>

namespace tk {

class Dialog;

// One control of a dialog as the program sees it: what the user sees and
// sets. Widgets mirror this state; logic never touches widgets.
class Control {
public:
    Control(Dialog *owner, const ControlTemplate &tmpl);

    int id() const { return m_tmpl->id; }
    Kind kind() const { return m_tmpl->kind; }
    const ControlTemplate &tmpl() const { return *m_tmpl; }

    const QString &text() const { return m_text; }
    void setText(const QString &text);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    bool visible() const { return m_visible; }
    void setVisible(bool visible);

    // Lists (drop-down combos). A selection outside the list leaves the list
    // without a selection, as the toolkit's combo does.
    const QStringList &items() const { return m_items; }
    void resetContent();
    int addString(const QString &item);
    int insertString(int position, const QString &item);
    // A longer text for each item, shown where there is room for it: in the
    // opened list and as the closed box's tip (a port's full path and its
    // adapter). Cleared with the content.
    const QStringList &itemDetails() const { return m_itemDetails; }
    void setItemDetails(const QStringList &details);
    int curSel() const { return m_curSel; }
    void setCurSel(int index);
    QString selectedText() const;

    int check() const { return m_check; }
    void setCheck(int state);

    int bitmap() const { return m_bitmap; }
    void setBitmap(int resourceId);

    // Drawn greyed: what the control shows is out of date. Unlike a
    // disabled control it still takes the user's input.
    bool greyed() const { return m_greyed; }
    void setGreyed(bool greyed);

private:
    void changed();

    Dialog *m_owner;
    const ControlTemplate *m_tmpl;
    QString m_text;
    bool m_enabled;
    bool m_visible;
    QStringList m_items;
    QStringList m_itemDetails;
    int m_curSel = -1;
    int m_check = 0;
    int m_bitmap = 0;
    bool m_greyed = false;
};

} // namespace tk

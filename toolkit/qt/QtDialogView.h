#pragma once

#include "toolkit/qt/DialogUnits.h"

#include <QHash>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace tk {

class BeamGridWidget;
class COwnerdrawTabCtrl;
class Control;
class Dialog;
struct ControlLook;

// Builds widgets from a dialog's template and keeps them in step with the
// dialog's control state in both directions: state changes repaint the
// widgets; the user's clicks, selections, typing, spin steps, tab changes and
// pointer moves go to the dialog's handlers by id.
class QtDialogView : public QWidget {
    Q_OBJECT
public:
    explicit QtDialogView(Dialog &dialog, QWidget *parent = nullptr);
    ~QtDialogView() override;

    Dialog &dialog() const { return m_dialog; }
    const DialogUnits &units() const { return m_units; }
    QSize dialogSize() const;

    QWidget *widgetFor(int id) const { return m_widgets.value(id); }

    // For a dialog with a tab control: the tab strip and the area under it
    // where the pages go.
    COwnerdrawTabCtrl *tabBar() const { return m_tabBar; }
    QWidget *tabArea() const { return m_tabArea; }
    static constexpr int kTabStripHeight = 20;

    // Applies the whole control state to the widgets.
    void syncAll();

signals:
    // The dialog itself changed (visibility, end of a modal run).
    void dialogChanged();

protected:
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void build();
    QWidget *create(const Control &control);
    QWidget *createTabArea(const Control &control, QRect rect);
    void connectInput(QWidget *widget, int id);
    void applyLook(QWidget *widget, int id);
    void applyColours(QWidget *widget, int id, const ControlLook &look);
    void apply(int id);
    void onChanged(int id);

    Dialog &m_dialog;
    DialogUnits m_units;
    QHash<int, QWidget *> m_widgets;
    QHash<int, QStringList> m_shownItems;
    QHash<int, QStringList> m_shownDetails; // the drop-down entries' details
    QHash<int, bool> m_shownGreyed;
    QHash<int, QPalette> m_basePalettes; // each widget's palette before any look
    BeamGridWidget *m_grid = nullptr;
    COwnerdrawTabCtrl *m_tabBar = nullptr;
    QWidget *m_tabArea = nullptr;
    bool m_applying = false;
};

} // namespace tk

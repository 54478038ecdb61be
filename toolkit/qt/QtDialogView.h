#pragma once

#include "toolkit/qt/DialogUnits.h"

#include <QFont>
#include <QHash>
#include <QPalette>
#include <QStringList>
#include <QWidget>

class QFrame;
class QLabel;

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
    // A view can wait: its widgets are then made when its dialog is next
    // shown, or when ensureBuilt() asks (after its owner has given it the
    // scale it shows at, so that it is laid out once).
    enum class Build { Now, WhenNeeded };
    explicit QtDialogView(Dialog &dialog, QWidget *parent = nullptr, Build when = Build::Now);
    ~QtDialogView() override;

    Dialog &dialog() const { return m_dialog; }
    const DialogUnits &units() const { return m_units; }
    // The dialog's size at the scale in use.
    QSize dialogSize() const;

    // Lays the whole template out again at `scale` times its own size:
    // every control's place and size, the fonts and the beam grid. The
    // controls and their ids stay; only the scale changes.
    void setScale(double scale);
    double scale() const { return m_units.scale(); }

    // Makes the widgets of a view that waited for its dialog to show.
    void ensureBuilt();
    bool isBuilt() const { return m_built; }

    QWidget *widgetFor(int id) const { return m_widgets.value(id); }
    // A drop list's own tooltip, kept as this property of its widget: the
    // view adds the entry chosen to it.
    static constexpr const char *kTipProperty = "kestraTip";
    // Sets a control's tooltip (a drop list's through kTipProperty).
    void setTip(int id, const QString &tip);

    // For a dialog with a tab control: the tab strip and the area under it
    // where the pages go.
    COwnerdrawTabCtrl *tabBar() const { return m_tabBar; }
    QWidget *tabArea() const { return m_tabArea; }
    static constexpr int kTabStripHeight = 20; // at scale 1
    int tabStripHeight() const;
    // Where a page lies on the tab area.
    QRect pageRect() const;

    // Applies the whole control state to the widgets.
    void syncAll();

signals:
    // The dialog itself changed (visibility, end of a modal run).
    void dialogChanged();
    // The widgets have just been made (at once, or when first needed).
    void built();

protected:
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void build();
    QWidget *create(const Control &control);
    QWidget *createTabArea(const Control &control, QRect rect);
    // The control's rectangle at the scale in use (a drop list closed).
    QRect placeOf(const Control &control) const;
    void layoutTabArea(QRect rect);
    QFont scaled(const QFont &font) const;
    void alignLabel(int id);
    void showFitting(QLabel &label);
    void matchHeadingRows();
    // Tab moves through the controls as they are laid out, row by row,
    // passing over the displays that only show values.
    void orderTabStops();
    void connectInput(QWidget *widget, int id);
    void applyLook(QWidget *widget, int id);
    void applyColours(QWidget *widget, int id, const ControlLook &look);
    void apply(int id);
    void onChanged(int id);

    Dialog &m_dialog;
    DialogUnits m_units;
    QFont m_baseFont;              // the template's font at scale 1
    QHash<int, QFont> m_lookFonts; // the controls' own fonts at scale 1
    QHash<int, int> m_rowHeights;  // headings made as tall as their row's tallest
    QFrame *m_tabFrame = nullptr;
    QHash<int, QWidget *> m_widgets;
    QHash<int, QStringList> m_shownItems;
    QHash<int, QStringList> m_shownDetails; // the drop-down entries' details
    QHash<int, bool> m_shownGreyed;
    QHash<int, QPalette> m_basePalettes; // each widget's palette before any look
    BeamGridWidget *m_grid = nullptr;
    COwnerdrawTabCtrl *m_tabBar = nullptr;
    QWidget *m_tabArea = nullptr;
    bool m_applying = false;
    bool m_built = false;
};

} // namespace tk

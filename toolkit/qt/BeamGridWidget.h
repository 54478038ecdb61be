#pragma once

#include <QHash>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace tk {

class Dialog;
class DialogUnits;

// All beam cells of a dialog in one widget: paints each cell's bitmap in its
// rectangle and hands pointer moves and double clicks to the dialog in
// dialog units, so the dialog's own hit testing decides which cell is hit.
class BeamGridWidget : public QWidget {
    Q_OBJECT
public:
    BeamGridWidget(Dialog &dialog, const DialogUnits &units, QWidget *parent);

    // The grid's cell ids; returns false when the id is not one of them.
    bool hasCell(int id) const { return m_index.contains(id); }
    // Places the grid and its cells where the units put them (again after
    // a change of scale).
    void layoutCells();
    // The cell's control changed: only its own rectangle is painted again,
    // and only when what it shows (its picture, greyed, shown) did.
    void cellChanged(int id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    struct Cell {
        int id;
        QRect rect;     // in this widget's pixels
        int shown = -1; // what was last asked to be painted (look()); -1 none yet
    };
    // The cell's picture, greyed and shown, as one number.
    int look(const Cell &cell) const;
    const QPixmap &pictureFor(int bitmapId, bool greyed, QSize size);
    QPointF toDialogUnits(QPointF local) const;

    Dialog &m_dialog;
    const DialogUnits &m_units;
    std::vector<Cell> m_cells;
    QHash<int, int> m_index;
    QHash<int, QPixmap> m_pictures; // by bitmap id; greyed ones by -id - 1
    QSize m_pictureSize;
};

} // namespace tk

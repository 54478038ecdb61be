/*
 * Shows a dialog's beam cells in one widget and passes pointer input back to the dialog. The
 * constructor collects the cell controls and layoutCells() gives them their rectangles.
 * cellChanged() and paintEvent() share the look number kept in each cell, so that a change which
 * alters nothing visible asks for no repaint. Scaled pictures are cached between paints.
 */
#include "toolkit/qt/BeamGridWidget.h"

#include "toolkit/Dialog.h"
#include "toolkit/qt/DialogUnits.h"
#include "toolkit/qt/PictureSource.h"

#include <QMouseEvent>
#include <QPainter>

namespace tk {

BeamGridWidget::BeamGridWidget(Dialog &dialog, const DialogUnits &units, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
    , m_units(units)
{
    for (const auto &[id, control] : dialog.controls()) {
        if (control.kind() != Kind::BeamCell)
            continue;
        m_index.insert(id, int(m_cells.size()));
        m_cells.push_back({id, QRect()});
    }
    layoutCells();
    // Without tracking, Qt would send moves only while a button is held down.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void BeamGridWidget::layoutCells()
{
    // The rectangles start out in the parent's pixels, so that their union can place the widget.
    // The second loop then makes them relative to it: with bounds starting at (30, 40), a cell at
    // (50, 40) moves to (20, 0).
    QRect bounds;
    for (Cell &cell : m_cells) {
        const ControlTemplate &t = m_dialog.ctl(cell.id).tmpl();
        cell.rect = m_units.rect(t.x, t.y, t.cx, t.cy);
        bounds = bounds.united(cell.rect);
    }
    setGeometry(bounds);
    for (Cell &cell : m_cells)
        cell.rect.translate(-bounds.topLeft());
    update();
}

namespace {

// A greyed cell: the picture without its colour, faded.
QImage greyedPicture(const QImage &picture)
{
    QImage grey = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Adding half the grey to 128 keeps the level within 128 to 255: black becomes 128,
            // white 128 + 127 = 255.
            const int level = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(level, level, level, qAlpha(line[x]));
        }
    }
    return grey;
}

} // namespace

const QPixmap &BeamGridWidget::pictureFor(int bitmapId, bool greyed, QSize size)
{
    // The key holds no size, so a new size must empty the cache; otherwise pictures scaled for the
    // old one would be drawn.
    if (size != m_pictureSize) {
        m_pictures.clear();
        m_pictureSize = size;
    }
    // The extra -1 keeps bitmap 0 apart from its greyed form: keys 0 and -1.
    const int key = greyed ? -bitmapId - 1 : bitmapId;
    auto it = m_pictures.find(key);
    if (it == m_pictures.end()) {
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels; setting the ratio on the pixmap afterwards makes it cover the
        // asked size in widget pixels.
        QImage image = tk::bitmap(bitmapId).scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPixmap picture = QPixmap::fromImage(greyed ? greyedPicture(image) : image);
        picture.setDevicePixelRatio(ratio);
        it = m_pictures.insert(key, picture);
    }
    // The reference points into the cache, so use it before the next call can change the cache.
    return *it;
}

int BeamGridWidget::look(const Cell &cell) const
{
    const Control &control = m_dialog.ctl(cell.id);
    if (!control.visible())
        return 0;
    // Bitmap 5 gives 11, or 12 when greyed. The leading 1 keeps a visible cell with bitmap 0 apart
    // from a hidden one, which is 0.
    return 1 + (control.greyed() ? 1 : 0) + 2 * control.bitmap();
}

void BeamGridWidget::cellChanged(int id)
{
    const auto at = m_index.constFind(id);
    if (at == m_index.constEnd())
        return;
    Cell &cell = m_cells[std::size_t(*at)];
    const int now = look(cell);
    if (now == cell.shown)
        return;
    // Noted before the paint happens, so a second call with the same look returns early.
    cell.shown = now;
    update(cell.rect);
}

void BeamGridWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (Cell &cell : m_cells) {
        if (!event->region().intersects(cell.rect))
            continue;
        // Repaints with other causes, such as an uncovered window, also refresh the number that
        // cellChanged() compares with.
        cell.shown = look(cell);
        const Control &control = m_dialog.ctl(cell.id);
        if (!control.visible())
            continue;
        painter.drawPixmap(cell.rect.topLeft(), pictureFor(control.bitmap(), control.greyed(), cell.rect.size()));
    }
}

QPointF BeamGridWidget::toDialogUnits(QPointF local) const
{
    // Adding the widget's corner undoes the shift made in layoutCells().
    return m_units.toUnits(local + QPointF(geometry().topLeft()));
}

void BeamGridWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF du = toDialogUnits(event->position());
    m_dialog.userMouseMove(du.x(), du.y());
    QWidget::mouseMoveEvent(event);
}

void BeamGridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QPointF du = toDialogUnits(event->position());
        m_dialog.userDoubleClick(du.x(), du.y());
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace tk

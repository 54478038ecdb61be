#include "toolkit/qt/BeamGridWidget.h"

#include "resources/gui/Pictures.h"
#include "toolkit/Dialog.h"
#include "toolkit/qt/DialogUnits.h"

#include <QMouseEvent>
#include <QPainter>

namespace tk {

BeamGridWidget::BeamGridWidget(Dialog &dialog, const DialogUnits &units, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
    , m_units(units)
{
    QRect bounds;
    for (const auto &[id, control] : dialog.controls()) {
        if (control.kind() != Kind::BeamCell)
            continue;
        const ControlTemplate &t = control.tmpl();
        const QRect r = units.rect(t.x, t.y, t.cx, t.cy);
        bounds = bounds.united(r);
        m_index.insert(id, int(m_cells.size()));
        m_cells.push_back({id, r});
    }
    setGeometry(bounds);
    for (Cell &cell : m_cells)
        cell.rect.translate(-bounds.topLeft());
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

const QPixmap &BeamGridWidget::pictureFor(int bitmapId, QSize size)
{
    if (size != m_pictureSize) {
        m_pictures.clear();
        m_pictureSize = size;
    }
    auto it = m_pictures.find(bitmapId);
    if (it == m_pictures.end()) {
        const qreal ratio = devicePixelRatioF();
        QPixmap picture = QPixmap::fromImage(
            kestraBitmap(bitmapId).scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        picture.setDevicePixelRatio(ratio);
        it = m_pictures.insert(bitmapId, picture);
    }
    return *it;
}

void BeamGridWidget::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const Cell &cell : m_cells) {
        if (!cell.rect.intersects(event->rect()))
            continue;
        const Control &control = m_dialog.ctl(cell.id);
        if (!control.visible())
            continue;
        painter.drawPixmap(cell.rect.topLeft(), pictureFor(control.bitmap(), cell.rect.size()));
    }
}

QPointF BeamGridWidget::toDialogUnits(QPointF local) const
{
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

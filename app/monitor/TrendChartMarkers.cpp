// The trend chart's zoom, drag and markers.

#include "app/monitor/TrendChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// However far it is zoomed, the chart shows a second at least.
constexpr std::int64_t kShortestZoomMs = 1000;
// Each wheel step scales the shown time by this: two steps in give 0.8 * 0.8 = 0.64 of the span,
// one step out gives 1 / 0.8 = 1.25, so equal steps in and out cancel.
constexpr double kWheelStep = 0.8;
// A press that moves less than this is a click (a marker), not a drag.
constexpr int kDragPixels = 4;

} // namespace

// Maps a pixel to a time in proportion to the plot's width: with the plot's left at 50, a width of
// 600 and 60000 ms shown, x = 350 gives t0 + 30000. Nothing is clamped, so an x left of the plot
// gives a time before t0.
std::int64_t TrendChart::timeAt(int x) const
{
    const View v = view();
    return v.t0 + std::int64_t(double(x - v.plot.left()) * double(v.t1 - v.t0) / std::max(1, v.plot.width()));
}

// Keeps timeMs at the same share of the width, so the point under the pointer stays put. Zooming
// 0..10000 about 2500 by 0.8 gives a share of 0.25 and a span of 8000, hence 500..8500.
void TrendChart::zoomAbout(std::int64_t timeMs, double factor)
{
    const View v = view();
    const std::int64_t span = std::max<std::int64_t>(kShortestZoomMs, std::int64_t(double(v.t1 - v.t0) * factor));
    const double share = double(timeMs - v.t0) / double(std::max<std::int64_t>(1, v.t1 - v.t0));
    const std::int64_t t0 = timeMs - std::int64_t(share * double(span));
    m_zoom = std::make_pair(t0, t0 + span);
    update();
    emit zoomChanged();
}

void TrendChart::panBy(std::int64_t ms)
{
    const View v = view();
    // Panning fixes both ends as a zoom, even when none was set before.
    m_zoom = std::make_pair(v.t0 + ms, v.t1 + ms);
    update();
    emit zoomChanged();
}

void TrendChart::resetZoom()
{
    m_zoom.reset();
    update();
    emit zoomChanged();
}

void TrendChart::setMarkers(std::optional<std::int64_t> a, std::optional<std::int64_t> b)
{
    m_markerA = a;
    m_markerB = b;
    // Only a lone A makes the next click B; with both or neither set, it starts again at A.
    m_nextIsB = a && !b;
    update();
    emit markersChanged();
}

void TrendChart::drawMarkers(QPainter &p, const View &v) const
{
    const QFontMetrics fm = fontMetrics();
    if (m_markerA && m_markerB) {
        // Clamped, so the band still reaches the plot's edge when a marker lies outside the view;
        // the marker's own line is then left out.
        const double xa = std::clamp(xOf(v, *m_markerA), double(v.plot.left()), double(v.plot.right()));
        const double xb = std::clamp(xOf(v, *m_markerB), double(v.plot.left()), double(v.plot.right()));
        p.fillRect(QRectF(std::min(xa, xb), v.plot.top(), std::abs(xb - xa), v.plot.height()), QColor(30, 90, 220, 28));
    }
    const auto marker = [&](const std::optional<std::int64_t> &at, const QString &name) {
        if (!at || *at < v.t0 || *at > v.t1)
            return;
        const double x = xOf(v, *at);
        p.setPen(QPen(QColor(30, 60, 160), 1.5));
        p.drawLine(QPointF(x, v.plot.top()), QPointF(x, v.plot.bottom()));
        p.drawText(QPointF(x + 3, v.plot.top() + fm.ascent() + 2), name);
    };
    marker(m_markerA, QStringLiteral("A"));
    marker(m_markerB, QStringLiteral("B"));
}

void TrendChart::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomAbout(timeAt(int(event->position().x())), std::pow(kWheelStep, steps));
    event->accept();
}

void TrendChart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressedAt = event->position().toPoint();
    m_dragged = false;
}

void TrendChart::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // Once a drag has begun the threshold no longer counts, so even a one-pixel move pans.
    if (m_pressedAt && (m_dragged || std::abs(at.x() - m_pressedAt->x()) >= kDragPixels)) {
        m_dragged = true;
        // Both times come from the view before the pan. Dragging right gives a negative value and
        // brings earlier times in.
        const std::int64_t moved = timeAt(m_pressedAt->x()) - timeAt(at.x());
        // The next move is measured from here; otherwise the distance already panned would be
        // added again.
        m_pressedAt = at;
        panBy(moved);
    }
    m_mouse = at;
    update();
}

// A click puts marker A, the next B, then A again.
void TrendChart::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    const bool click = !m_dragged;
    m_pressedAt.reset();
    if (!click || !view().plot.contains(event->position().toPoint()))
        return;
    const std::int64_t t = timeAt(int(event->position().x()));
    // setMarkers() works out m_nextIsB anew each time. A third click passes no B, which drops the
    // old pair.
    if (m_nextIsB)
        setMarkers(m_markerA, t);
    else
        setMarkers(t, std::nullopt);
}

/*
 * Turns samples it does not own into a cached image and stretches that image over the widget. What
 * changes the content, be it samples, zoom, a drag or the live height, goes through redraw(),
 * while painting only scales the result and adds the pointer's cross. redraw() also leaves behind
 * the frame or the live row offsets, from which timeAtY() and readingAt() work back from a point
 * to a time or a sample. The owner must therefore keep the vector alive and report changes to it.
 */
#include "app/monitor/BeamHistoryView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <span>

using monitor::BeamSample;
namespace Picture = BeamHistoryPicture;

namespace {

constexpr int kMargin = 4;
// However far it is zoomed, the picture shows this much time at least.
constexpr std::int64_t kShortestSpanMs = 200;
// One wheel notch forward shows 0.8 of the time, two show 0.64, and one back shows 1.25 times as
// much.
constexpr double kWheelStep = 0.8;

// A binary search, so the samples must be in ascending order of time. Gives end() when all of them
// are earlier.
std::vector<BeamSample>::const_iterator firstAtOrAfter(const std::vector<BeamSample> &samples, std::int64_t ms)
{
    return std::lower_bound(samples.begin(), samples.end(), ms,
                            [](const BeamSample &s, std::int64_t t) { return s.timeMs < t; });
}

} // namespace

BeamHistoryView::BeamHistoryView(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, move events come only while a button is held, and the cross and the
    // reading would not follow the pointer.
    setMouseTracking(true);
    setMinimumSize(240, 160);
}

// Only the vector's address is kept, so it may grow and reallocate but must not go away. A zoom
// belongs to the recording shown before and is dropped.
void BeamHistoryView::showLive(const std::vector<BeamSample> *samples)
{
    m_samples = samples;
    m_live = true;
    m_zoom.reset();
    redraw();
}

void BeamHistoryView::showRecording(const std::vector<BeamSample> *samples)
{
    m_samples = samples;
    m_live = false;
    m_zoom.reset();
    redraw();
}

void BeamHistoryView::samplesChanged() { redraw(); }

void BeamHistoryView::resetZoom()
{
    m_zoom.reset();
    redraw();
}

bool BeamHistoryView::zoomed() const { return m_zoom.has_value(); }

Picture::Frame BeamHistoryView::wholeFrame() const
{
    return Picture::wholeOf(m_samples ? std::span<const BeamSample>(*m_samples) : std::span<const BeamSample>());
}

// At least one row, so a widget squeezed to nothing still gives a valid image size.
int BeamHistoryView::liveRows() const { return std::max(1, area().height()); }

QRect BeamHistoryView::area() const { return rect().adjusted(kMargin, kMargin, -kMargin, -kMargin); }

void BeamHistoryView::redraw()
{
    // The null image is the sign for "nothing to show" that paintEvent() and readingAt() test.
    if (!m_samples || m_samples->empty()) {
        m_picture = QImage();
        update();
        return;
    }
    const std::span<const BeamSample> all(*m_samples);
    if (m_live) {
        // A pixel row a sample, the newest at the bottom, the rows above
        // them empty until the samples fill the picture.
        const int rows = liveRows();
        // With 1000 samples and 300 rows, drawing starts at sample 700. With 100 samples it starts
        // at 0 and 200 rows stay empty above them.
        m_liveFirst = int(all.size() - std::min<std::size_t>(all.size(), std::size_t(rows)));
        const QImage drawn = Picture::drawRows(all.subspan(std::size_t(m_liveFirst)));
        m_liveEmptyRows = rows - drawn.height();
        m_picture = QImage(drawn.width(), rows, QImage::Format_RGB32);
        m_picture.fill(Picture::kNone);
        // Rows are copied as raw bytes, which relies on drawRows() giving 32-bit pixels like the
        // image they go into.
        for (int r = 0; r < drawn.height(); ++r)
            std::copy_n(drawn.constScanLine(r), drawn.bytesPerLine(), m_picture.scanLine(m_liveEmptyRows + r));
    } else {
        // Unzoomed, the frame is worked out afresh each time and so follows a growing recording; a
        // zoomed frame stays where it is.
        m_frame = m_zoom ? *m_zoom : wholeFrame();
        m_picture = Picture::draw(all, m_frame);
    }
    update();
}

// The given time keeps its place in the picture. With 0 to 10000 ms shown, a factor of 0.8 about
// 2500 gives a span of 8000; 2500 lay a quarter of the way down, so the new frame runs from 500 to
// 8500.
void BeamHistoryView::zoomAbout(std::int64_t timeMs, double factor)
{
    if (m_live || !m_samples || m_samples->empty())
        return;
    const Picture::Frame whole = wholeFrame();
    const Picture::Frame now = m_frame;
    const std::int64_t wholeSpan = whole.untilMs - whole.fromMs;
    const std::int64_t span =
        std::clamp<std::int64_t>(std::int64_t((now.untilMs - now.fromMs) * factor), kShortestSpanMs, wholeSpan);
    // Zooming out to everything drops the zoom instead of storing a frame of full length, so
    // zoomed() turns false again.
    if (span >= wholeSpan) {
        resetZoom();
        return;
    }
    const double share = double(timeMs - now.fromMs) / double(std::max<std::int64_t>(1, now.untilMs - now.fromMs));
    Picture::Frame f;
    f.fromMs = std::clamp<std::int64_t>(timeMs - std::int64_t(share * span), whole.fromMs, whole.untilMs - span);
    f.untilMs = f.fromMs + span;
    // A row for each sample in the span, up to the picture's limit, and at least one row for a
    // stretch without samples.
    const auto count = firstAtOrAfter(*m_samples, f.untilMs) - firstAtOrAfter(*m_samples, f.fromMs);
    f.rows = int(std::clamp<std::ptrdiff_t>(count, 1, Picture::kMaxRows));
    m_zoom = f;
    redraw();
}

std::int64_t BeamHistoryView::timeAtY(int y) const
{
    const QRect a = area();
    const double share = std::clamp(double(y - a.top()) / std::max(1, a.height()), 0.0, 1.0);
    return m_frame.fromMs + std::int64_t(share * double(m_frame.untilMs - m_frame.fromMs));
}

// In the empty rows of a live picture the beam is filled in but the sample stays null, so callers
// must test the sample. The pointer leads into the vector and holds only until that changes.
BeamHistoryView::Reading BeamHistoryView::readingAt(QPoint at) const
{
    const QRect a = area();
    if (m_picture.isNull() || !a.contains(at))
        return {};
    Reading r;
    r.beam = std::min(m_picture.width() - 1, (at.x() - a.left()) * m_picture.width() / std::max(1, a.width()));
    if (m_live) {
        const int row = (at.y() - a.top()) * m_picture.height() / std::max(1, a.height()) - m_liveEmptyRows;
        const std::size_t index = std::size_t(m_liveFirst + row);
        if (row >= 0 && index < m_samples->size())
            r.sample = &(*m_samples)[index];
        return r;
    }
    // The last sample at or before the pointer's time, as its row shows it.
    const std::int64_t t = Picture::timeOfRow(m_frame, (at.y() - a.top()) * m_frame.rows / std::max(1, a.height()) + 1);
    // The time is that of the row below the pointer's, so one step back gives the last sample
    // before that row begins. If none is earlier, the first sample is given.
    auto it = firstAtOrAfter(*m_samples, t);
    if (it != m_samples->begin())
        --it;
    r.sample = &*it;
    return r;
}

void BeamHistoryView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const QRect a = area();
    p.fillRect(a, Qt::white);
    if (m_picture.isNull())
        return;
    // Without smoothing, stretched beams and rows keep hard edges and their own colours.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(a, m_picture);
    if (m_pointer && a.contains(*m_pointer)) {
        p.setPen(QPen(QColor(0, 0, 0, 160), 1, Qt::DashLine));
        p.drawLine(a.left(), m_pointer->y(), a.right(), m_pointer->y());
        p.drawLine(m_pointer->x(), a.top(), m_pointer->x(), a.bottom());
    }
}

void BeamHistoryView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only the live picture depends on the height, through its number of rows; a recording's image
    // is just scaled anew when painted.
    if (m_live)
        redraw();
}

void BeamHistoryView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        zoomAbout(timeAtY(int(event->position().y())), std::pow(kWheelStep, steps));
    event->accept();
}

void BeamHistoryView::mousePressEvent(QMouseEvent *event)
{
    // The whole recording has nowhere to move, so a drag starts only when zoomed.
    if (event->button() == Qt::LeftButton && m_zoom)
        m_dragFrom = event->pos();
}

// A drag moves the zoomed frame along the recording, the picture with the pointer.
void BeamHistoryView::mouseMoveEvent(QMouseEvent *event)
{
    m_pointer = event->pos();
    if (m_dragFrom && m_zoom) {
        const Picture::Frame whole = wholeFrame();
        const std::int64_t span = m_zoom->untilMs - m_zoom->fromMs;
        // Over a height of 500 pixels showing 1000 ms, moving the pointer up by 50 goes 100 ms
        // later. The clamp stops at the ends of the recording and keeps the span's length.
        const std::int64_t moved =
            std::int64_t(double(m_dragFrom->y() - event->pos().y()) * double(span) / std::max(1, area().height()));
        const std::int64_t from = std::clamp(m_zoom->fromMs + moved, whole.fromMs, whole.untilMs - span);
        m_zoom->fromMs = from;
        m_zoom->untilMs = from + span;
        // The next move is measured from here, since the frame has already taken up this one.
        m_dragFrom = event->pos();
        redraw();
    }
    update();
    emit cursorMoved();
}

void BeamHistoryView::mouseReleaseEvent(QMouseEvent *) { m_dragFrom.reset(); }

void BeamHistoryView::leaveEvent(QEvent *)
{
    m_pointer.reset();
    update();
    emit cursorMoved();
}

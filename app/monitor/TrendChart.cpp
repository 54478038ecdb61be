/*
 * Paints time series from a TrendBuffer that it points to but does not own, and reads values back
 * under the mouse. view() is the hub: from the buffer, span, frozen end, zoom and channels it
 * works out the plot rectangle, the time range and the value scale. paintEvent() computes one View
 * and hands it to its drawing steps, so that axes, lines, markers and cursor agree; cursorText()
 * and shownTimes() compute their own. xOf() and yOf() turn times and values into pixels, and
 * pointNear() goes back from a pixel to a point.
 */
#include "app/monitor/TrendChart.h"

#include "monitor/TrendTexts.h"
#include "toolkit/Translation.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

using monitor::TrendBuffer;

namespace {

// A step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks.
double niceStep(double range, int ticks)
{
    // The range must be above 0 for the logarithm. The step is rounded up, so the range holds at
    // most `ticks` of them: 106 over 6 is 17.7, the power is 10, and 2 * 10 is the first candidate
    // large enough, giving 20.
    const double raw = range / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

QString timeText(std::int64_t ms, bool withMs = false)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(withMs ? QStringLiteral("HH:mm:ss.zzz")
                                                              : QStringLiteral("HH:mm:ss"));
}

QString valueText(double v)
{
    // The tolerance lets sums of steps such as 0.2, which drift a little in binary, still print as
    // whole numbers: 1.0000000002 becomes 1, while 2.5 becomes 2.50.
    return std::abs(v - std::round(v)) < 1e-6 ? QString::number(qint64(std::llround(v))) : QString::number(v, 'f', 2);
}

} // namespace

TrendChart::TrendChart(const TrendBuffer &buffer, QWidget *parent)
    : QWidget(parent)
    , m_buffer(&buffer)
{
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // follow the pointer.
    setMouseTracking(true);
    setMinimumSize(420, 240);
    // Qt no longer erases the widget first, so paintEvent() has to fill all of rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrendChart::setChannels(std::vector<int> channels)
{
    m_channels = std::move(channels);
    update();
}

void TrendChart::setNames(const QStringList &names)
{
    m_names = names;
    update();
}

void TrendChart::setBuffer(const TrendBuffer &buffer)
{
    // The buffer must outlive the chart or be replaced here first. Zoom and markers are times in
    // the old data, so they go with it.
    m_buffer = &buffer;
    m_zoom.reset();
    clearMarkers();
    update();
}

void TrendChart::setSpanMs(std::int64_t spanMs)
{
    m_spanMs = spanMs;
    update();
}

void TrendChart::setFrozen(bool frozen)
{
    // An empty buffer has no time to hold on to, so the chart then keeps following.
    if (frozen && m_buffer->size() > 0)
        m_frozenEnd = m_buffer->at(m_buffer->size() - 1).lastMs;
    else
        m_frozenEnd.reset();
    update();
}

// Dark enough to read on the chart's white and in the list of names, each
// at least 4.5 times darker than white (the contrast asked of text).
QColor TrendChart::colorOf(int channel)
{
    static const QColor kColors[] = {
        QColor(220, 30, 30), QColor(30, 90, 220),  QColor(30, 130, 30), QColor(175, 88, 0),   QColor(140, 40, 180),
        QColor(0, 120, 130), QColor(140, 105, 0),  QColor(120, 70, 30), QColor(200, 30, 120), QColor(90, 90, 90),
        QColor(0, 100, 60),  QColor(60, 110, 190), QColor(180, 70, 40), QColor(20, 130, 90),  QColor(160, 0, 80),
        QColor(80, 40, 120), QColor(0, 60, 120),   QColor(115, 115, 0), QColor(150, 60, 60),  QColor(0, 125, 175),
        QColor(80, 125, 20), QColor(150, 70, 150), QColor(40, 40, 40),
    };
    // The colours repeat after 23 channels: channel 23 looks like channel 0.
    return kColors[std::size_t(channel) % std::size(kColors)];
}

TrendChart::View TrendChart::view() const
{
    View v;
    const int legendHeight = fontMetrics().height() + 8;
    v.plot = rect().adjusted(64, legendHeight + 4, -14, -(fontMetrics().height() + 12));
    const int n = m_buffer->size();
    const std::int64_t newest = n ? m_buffer->at(n - 1).lastMs : QDateTime::currentMSecsSinceEpoch();
    v.t1 = m_frozenEnd.value_or(newest);
    // With a span of 0 the range begins at the oldest point. An empty buffer gets the last minute,
    // so there is still an axis to draw.
    v.t0 = m_spanMs > 0 ? v.t1 - m_spanMs : (n ? m_buffer->at(0).firstMs : v.t1 - 60'000);
    // While the data covers less than the span, the chart shows the data
    // (at least a few seconds of it) and widens with it up to the span.
    if (m_spanMs > 0 && n)
        v.t0 = std::max(v.t0, std::min(m_buffer->at(0).firstMs, v.t1 - kShortestSpanMs));
    // A zoom overrides span and frozen end alike, so changing either shows no effect until the
    // zoom is reset.
    if (m_zoom) {
        v.t0 = m_zoom->first;
        v.t1 = m_zoom->second;
    }
    // A single instant, such as one point with a span of 0, is widened to a second; xOf() and
    // pointNear() divide by t1 - t0.
    if (v.t1 <= v.t0)
        v.t0 = v.t1 - 1000;
    v.first = m_buffer->firstAtOrAfter(v.t0);

    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int i = v.first; i < n; ++i) {
        const TrendBuffer::Point &p = m_buffer->at(i);
        // The points are in time order, so none after this one can be in view.
        if (p.firstMs > v.t1)
            break;
        for (int c : m_channels) {
            if (!std::isnan(p.low[c]))
                lo = std::min(lo, double(p.low[c]));
            if (!std::isnan(p.high[c]))
                hi = std::max(hi, double(p.high[c]));
        }
    }
    // Still infinite when no chosen channel has a value in view; the axis then takes a plain 0 to
    // 10.
    if (!std::isfinite(lo)) {
        lo = 0;
        hi = 10;
    }
    // Keeps a flat line off the edges and the step above 0: a constant 7 becomes 6 to 8, and with
    // padding and rounding the axis runs from 5.5 to 8.5.
    if (hi - lo < 1.0) {
        const double mid = (hi + lo) / 2;
        lo = mid - 1;
        hi = mid + 1;
    }
    // A little room above and below, but no negative axis for values that
    // are never negative.
    const double pad = (hi - lo) * 0.06;
    // For 0 to 100 the padding is 6, but the bottom stays at 0; the step is 20 and the axis ends
    // at 120.
    const double bottom = lo >= 0 && lo - pad < 0 ? 0.0 : lo - pad;
    v.yStep = niceStep(hi + pad - bottom, 6);
    // Both ends are moved outwards to whole steps, so grid lines fall on the top and bottom edges.
    v.y0 = std::floor(bottom / v.yStep) * v.yStep;
    v.y1 = std::ceil((hi + pad) / v.yStep) * v.yStep;
    return v;
}

double TrendChart::xOf(const View &v, std::int64_t t) const
{
    return v.plot.left() + double(t - v.t0) * v.plot.width() / double(v.t1 - v.t0);
}

double TrendChart::yOf(const View &v, double value) const
{
    // Pixel rows count downwards, hence the subtraction from the bottom. Values outside y0 to y1
    // give positions outside the plot.
    return v.plot.bottom() - (value - v.y0) * v.plot.height() / (v.y1 - v.y0);
}

void TrendChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    const View v = view();
    p.fillRect(v.plot, Qt::white);
    drawAxes(p, v);
    p.save();
    // QRect's right() and bottom() are the last pixels inside, so xOf() puts t1 one pixel past the
    // right edge and yOf() puts y1 one above the top. The wider clip keeps those.
    p.setClipRect(v.plot.adjusted(0, -1, 1, 1));
    for (int c : m_channels)
        drawChannel(p, v, c);
    p.restore();
    drawMarkers(p, v);
    drawLegend(p, v);
    if (m_buffer->size() == 0) {
        p.setPen(Qt::gray);
        p.drawText(v.plot, Qt::AlignCenter, tk::tr(TrendTexts::kNoData));
    }
    // Last, so that the cursor's box lies over lines, markers and legend.
    drawCursor(p, v);
}

void TrendChart::drawAxes(QPainter &p, const View &v) const
{
    const QFontMetrics fm = fontMetrics();
    p.setPen(QColor(225, 225, 225));
    const double step = v.yStep;
    // Half a step of tolerance keeps the top line when the repeated addition lands slightly above
    // y1.
    for (double y = v.y0; y <= v.y1 + step / 2; y += step) {
        const double py = yOf(v, y);
        p.setPen(QColor(225, 225, 225));
        p.drawLine(QPointF(v.plot.left(), py), QPointF(v.plot.right(), py));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, py - fm.height() / 2.0, v.plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   valueText(y));
    }
    // Time ticks at whole seconds, minutes ...
    static const std::int64_t kSteps[] = {1000,  2000,   5000,   10000,  15000,   30000,
                                          60000, 120000, 300000, 600000, 1800000, 3600000};
    // Room for the labels with a gap between them. Five minutes with room for 8 ticks: 30 s would
    // give 10, so 60 s with 5 is taken. The longest step stays when even that gives too many.
    const int wanted = std::max(2, v.plot.width() / (fm.horizontalAdvance(QStringLiteral("00:00:00")) + 24));
    std::int64_t tickMs = kSteps[std::size(kSteps) - 1];
    for (std::int64_t s : kSteps)
        if ((v.t1 - v.t0) / s <= wanted) {
            tickMs = s;
            break;
        }
    // Starts at the first multiple of tickMs after t0, so ticks stay on round times and move with
    // the data as the chart scrolls.
    for (std::int64_t t = (v.t0 / tickMs + 1) * tickMs; t <= v.t1; t += tickMs) {
        const double px = xOf(v, t);
        p.setPen(QColor(235, 235, 235));
        p.drawLine(QPointF(px, v.plot.top()), QPointF(px, v.plot.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(px - 40, v.plot.bottom() + 4, 80, fm.height()), Qt::AlignHCenter | Qt::AlignTop, timeText(t));
    }
    // Every value the trend follows counts beams: the unit heads the axis.
    p.setPen(Qt::black);
    p.drawText(QRectF(0, v.plot.top() - fm.height() - 4, v.plot.left() - 6, fm.height()),
               Qt::AlignRight | Qt::AlignBottom, tk::tr(TrendTexts::kUnit));
    p.setPen(Qt::gray);
    p.drawRect(v.plot);
}

// Column by column: the lowest and highest reading of the column, joined to
// the neighbours by the last reading of one and the first of the next.
void TrendChart::drawChannel(QPainter &p, const View &v, int channel) const
{
    QPainterPath path;
    bool started = false;
    int column = std::numeric_limits<int>::min();
    double first = 0, last = 0, lo = 0, hi = 0;
    // Adds the finished column to the path. Readings 4, 9, 2, 5 in one column enter at 4, go to 2,
    // up to 9 and leave at 5, so the stroke covers the full range. The smallest int in `column`
    // means that no column is open.
    auto flush = [&] {
        if (column == std::numeric_limits<int>::min())
            return;
        const double x = column;
        if (!started) {
            path.moveTo(x, yOf(v, first));
            started = true;
        } else {
            path.lineTo(x, yOf(v, first));
        }
        path.lineTo(x, yOf(v, lo));
        path.lineTo(x, yOf(v, hi));
        path.lineTo(x, yOf(v, last));
    };
    const int n = m_buffer->size();
    // Begins one point before the view so that the line comes in from the left edge; the clip cuts
    // off the rest.
    for (int i = std::max(0, v.first - 1); i < n; ++i) {
        const TrendBuffer::Point &pt = m_buffer->at(i);
        if (pt.firstMs > v.t1)
            break;
        const float low = pt.low[channel], high = pt.high[channel];
        // A NaN low stands for no reading. What was collected so far is drawn at once, and the
        // next reading starts a new path instead of being joined across the gap.
        if (std::isnan(low)) {
            // A gap: the line breaks.
            flush();
            column = std::numeric_limits<int>::min();
            started = false;
            if (!path.isEmpty()) {
                p.setPen(QPen(colorOf(channel), 1.5));
                p.drawPath(path);
                path = QPainterPath();
            }
            continue;
        }
        // Rounded to whole pixels, so that readings sharing a column compare equal and are merged.
        const int x = int(std::lround(xOf(v, pt.firstMs)));
        if (x != column) {
            flush();
            column = x;
            first = low;
            lo = low;
            hi = high;
        } else {
            lo = std::min(lo, double(low));
            hi = std::max(hi, double(high));
        }
        // A point that covers a range is entered at its low and left at its high.
        last = high == low ? low : high;
    }
    flush();
    p.setPen(QPen(colorOf(channel), 1.5));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawPath(path);
}

void TrendChart::drawLegend(QPainter &p, const View &v) const
{
    const QFontMetrics fm = fontMetrics();
    int x = v.plot.left();
    const int y = 4;
    for (int c : m_channels) {
        // value() returns an empty name past the end of the list, so such a channel still shows
        // its colour.
        const QString name = m_names.value(c);
        p.fillRect(QRect(x, y + fm.height() / 2 - 2, 16, 4), colorOf(c));
        p.setPen(Qt::black);
        p.drawText(QPoint(x + 20, y + fm.ascent()), name);
        x += 20 + fm.horizontalAdvance(name) + 16;
    }
}

// The point under the pointer: the nearest, when it lies within a few
// pixels; a pointer over a stretch without data reads nothing.
int TrendChart::pointNear(const View &v, int x) const
{
    // The inverse of xOf(). The buffer must not be empty, or the index below would become -1; both
    // callers check this first.
    const std::int64_t t = v.t0 + std::int64_t(double(x - v.plot.left()) * double(v.t1 - v.t0) / v.plot.width());
    int i = m_buffer->firstAtOrAfter(t);
    if (i >= m_buffer->size())
        i = m_buffer->size() - 1;
    // The point before may be closer than the one found. It is measured from its end and the later
    // one from its start; a tie goes to the later.
    if (i > 0 && std::abs(m_buffer->at(i - 1).lastMs - t) < std::abs(m_buffer->at(i).firstMs - t))
        --i;
    const TrendBuffer::Point &pt = m_buffer->at(i);
    // Zero when the pointer is within the point's own time. With 300 s over 600 pixels, a point 3
    // s away is 6 pixels off and is read, one 5 s away is 10 off and is not.
    const std::int64_t awayMs = t < pt.firstMs ? pt.firstMs - t : t > pt.lastMs ? t - pt.lastMs : 0;
    const double awayPixels = double(awayMs) * v.plot.width() / double(v.t1 - v.t0);
    return awayPixels <= kSnapPixels ? i : -1;
}

std::pair<std::int64_t, std::int64_t> TrendChart::shownTimes() const
{
    // Computed at the call, so the times move on as data arrives unless the chart is frozen or
    // zoomed.
    const View v = view();
    return {v.t0, v.t1};
}

QString TrendChart::cursorText(int x) const
{
    const View v = view();
    if (m_buffer->size() == 0 || x < v.plot.left() || x > v.plot.right())
        return QString();
    const int near = pointNear(v, x);
    if (near < 0)
        return QString();
    const TrendBuffer::Point &pt = m_buffer->at(near);
    QString text = timeText(pt.firstMs, true);
    for (int c : m_channels) {
        const float lo = pt.low[c], hi = pt.high[c];
        // A point with different low and high shows both, as in 12 … 15; a channel without a
        // reading keeps its line with a dash.
        const QString value = std::isnan(lo) ? QStringLiteral("—")
                              : lo == hi     ? valueText(lo)
                                             : valueText(lo) + QStringLiteral(" … ") + valueText(hi);
        text += QLatin1Char('\n') + m_names.value(c) + QStringLiteral(" = ") + value;
    }
    return text;
}

void TrendChart::drawCursor(QPainter &p, const View &v) const
{
    if (!m_mouse || m_buffer->size() == 0 || !v.plot.contains(*m_mouse))
        return;
    const int near = pointNear(v, m_mouse->x());
    if (near < 0)
        return;
    const TrendBuffer::Point &pt = m_buffer->at(near);
    const double x = xOf(v, pt.firstMs);
    p.setPen(QPen(QColor(80, 80, 80), 1, Qt::DashLine));
    p.drawLine(QPointF(x, v.plot.top()), QPointF(x, v.plot.bottom()));
    for (int c : m_channels)
        if (!std::isnan(pt.high[c])) {
            p.setBrush(colorOf(c));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(x, yOf(v, pt.high[c])), 3, 3);
        }
    // Finds its point through pointNear() with the same x, so the text belongs to the dots just
    // drawn.
    const QString text = cursorText(m_mouse->x());
    const QFontMetrics fm = fontMetrics();
    const QRect box = fm.boundingRect(QRect(0, 0, 400, 400), Qt::AlignLeft, text).adjusted(-6, -4, 6, 4);
    // Placed to the right of the line, or to its left when it would pass the plot's edge. The box
    // includes the padding that the text rectangle takes off again below.
    QRect placed = box.translated(int(x) + 10 - box.left(), v.plot.top() + 6 - box.top());
    if (placed.right() > v.plot.right())
        placed.moveRight(int(x) - 10);
    p.setPen(QColor(120, 120, 120));
    p.setBrush(QColor(255, 255, 225));
    p.drawRect(placed);
    p.setPen(Qt::black);
    p.drawText(placed.adjusted(6, 4, -6, -4), Qt::AlignLeft, text);
}

void TrendChart::leaveEvent(QEvent *)
{
    // Without this the cursor would stay on the chart after the pointer has left.
    m_mouse.reset();
    update();
}

#pragma once

#include "monitor/TrendBuffer.h"

#include <QColor>
#include <QPoint>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The trend's chart, drawn with QPainter: the chosen values over the last
// minutes, time to the right; both axes scale themselves to what is shown.
// Each pixel column draws the lowest and highest reading that falls into it,
// so a spike of one reply never vanishes however many replies share a
// column. A cursor under the mouse reads the time and the values there.
// The wheel zooms in time about the pointer and a drag moves the time shown
// (the chart then stays where it is put until resetZoom()); a click puts
// marker A, the next marker B, and so on in turn (TrendChartMarkers.cpp).
class TrendChart : public QWidget {
    Q_OBJECT
public:
    explicit TrendChart(const monitor::TrendBuffer &buffer, QWidget *parent = nullptr);

    // The channels drawn (TrendChannels numbers) and every channel's name.
    void setChannels(std::vector<int> channels);
    void setNames(const QStringList &names);
    // The time shown: the last `spanMs`, or everything when 0; less data
    // than the span is shown across the whole chart.
    void setSpanMs(std::int64_t spanMs);
    // Paused, the chart stays at the time it showed.
    void setFrozen(bool frozen);
    // The points drawn: the window's live ones, or a file's.
    void setBuffer(const monitor::TrendBuffer &buffer);

    // Narrower (factor < 1) or wider in time about a time; the chart then
    // shows that stretch until resetZoom().
    void zoomAbout(std::int64_t timeMs, double factor);
    void panBy(std::int64_t ms);
    void resetZoom();
    bool zoomed() const { return m_zoom.has_value(); }

    // The two markers (times); either may be unset.
    void setMarkers(std::optional<std::int64_t> a, std::optional<std::int64_t> b);
    void clearMarkers() { setMarkers(std::nullopt, std::nullopt); }
    std::optional<std::int64_t> markerA() const { return m_markerA; }
    std::optional<std::int64_t> markerB() const { return m_markerB; }
    // The time at a pixel column of the chart.
    std::int64_t timeAt(int x) const;

    static QColor colorOf(int channel);

    // The cursor's text for a pointer at `x` (pixels), as the chart shows it;
    // empty where no point lies near.
    QString cursorText(int x) const;
    // The times at the chart's left and right edges.
    std::pair<std::int64_t, std::int64_t> shownTimes() const;

    // A span shows at least this much, however little data there is.
    static constexpr std::int64_t kShortestSpanMs = 10'000;
    // The cursor reads a point this close to the pointer, or none.
    static constexpr int kSnapPixels = 8;

signals:
    void markersChanged();
    void zoomChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct View {
        QRect plot;
        std::int64_t t0 = 0, t1 = 1;
        double y0 = 0, y1 = 1, yStep = 1;
        int first = 0; // first point shown
    };
    View view() const;
    double xOf(const View &v, std::int64_t t) const;
    double yOf(const View &v, double value) const;
    void drawAxes(QPainter &p, const View &v) const;
    void drawChannel(QPainter &p, const View &v, int channel) const;
    void drawLegend(QPainter &p, const View &v) const;
    void drawCursor(QPainter &p, const View &v) const;
    void drawMarkers(QPainter &p, const View &v) const;
    int pointNear(const View &v, int x) const;

    const monitor::TrendBuffer *m_buffer;
    std::vector<int> m_channels;
    QStringList m_names;
    std::int64_t m_spanMs = 5 * 60 * 1000;
    std::optional<std::int64_t> m_frozenEnd;
    std::optional<QPoint> m_mouse;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_zoom; // the times shown while zoomed
    std::optional<std::int64_t> m_markerA, m_markerB;
    bool m_nextIsB = false;
    std::optional<QPoint> m_pressedAt;
    bool m_dragged = false;
};

#pragma once

#include "monitor/BeamHistoryPicture.h"
#include "monitor/BeamSample.h"

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

// The beam history's picture, scaled to the widget: beams from left to
// right, time downwards. Live, each sample is a row and the newest is at
// the bottom; over a recording the whole of it is one picture, which the
// wheel zooms in time about the pointer, a drag moves, and resetZoom()
// shows whole again. The picture is the one kestra-cli draws
// (BeamHistoryPicture) of the same samples.
class BeamHistoryView : public QWidget {
    Q_OBJECT
public:
    explicit BeamHistoryView(QWidget *parent = nullptr);

    // The samples shown: the live ones a row each, or a whole recording.
    void showLive(const std::vector<monitor::BeamSample> *samples);
    void showRecording(const std::vector<monitor::BeamSample> *samples);
    // New samples came (or the recording grew while it is read).
    void samplesChanged();
    void resetZoom();
    // Narrower (factor < 1) or wider in time about a time, within the whole.
    void zoomAbout(std::int64_t timeMs, double factor);

    // The picture as drawn now, before it is scaled to the widget.
    const QImage &picture() const { return m_picture; }
    const BeamHistoryPicture::Frame &frame() const { return m_frame; }
    bool zoomed() const;

    // The sample and beam under a point of the widget, if any.
    struct Reading {
        const monitor::BeamSample *sample = nullptr;
        int beam = -1; // from 0
    };
    Reading readingAt(QPoint at) const;

signals:
    // The pointer moved to another sample or beam (or off the picture).
    void cursorMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void redraw();
    QRect area() const;
    std::int64_t timeAtY(int y) const;
    BeamHistoryPicture::Frame wholeFrame() const;
    int liveRows() const;

    const std::vector<monitor::BeamSample> *m_samples = nullptr;
    bool m_live = true;
    BeamHistoryPicture::Frame m_frame;
    std::optional<BeamHistoryPicture::Frame> m_zoom; // the recording's frame when zoomed
    int m_liveFirst = 0;                             // the first live sample drawn
    int m_liveEmptyRows = 0;                         // above it, until the samples fill the picture
    QImage m_picture;
    std::optional<QPoint> m_dragFrom;
    std::optional<QPoint> m_pointer;
};

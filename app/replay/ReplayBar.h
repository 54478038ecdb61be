#pragma once

#include <QTimer>
#include <QToolBar>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace record {
class ReplayPlayer;
}

// The controls of a replay, below the menu: play and pause, the speed
// (1x, 4x, as fast as possible), the position as a slider, and the time in
// the recording with the time of day it was recorded.
class ReplayBar : public QToolBar {
    Q_OBJECT
public:
    explicit ReplayBar(QWidget *parent = nullptr);

    // The replay the controls work; nullptr hides the bar.
    void setPlayer(record::ReplayPlayer *player, const QString &fileName);
    // A recording being read before it plays: the bar shows how far, its
    // controls wait.
    void showOpening(const QString &fileName, int percent);
    void retranslate();
    // Shows where the replay stands; while it plays, again every 200 ms.
    void refresh();

signals:
    // The user chose another speed.
    void speedChosenAsFastAsPossible(bool fastest);
    // The user played, paused or moved the position.
    void moved();

private:
    void togglePlay();
    void speedChosen(int index);
    void enableControls(bool enabled);

    record::ReplayPlayer *m_player = nullptr;
    QString m_fileName;
    QToolButton *m_play;
    QComboBox *m_speed;
    QSlider *m_position;
    QLabel *m_time;
    QTimer m_refresh;
    bool m_dragging = false;
};

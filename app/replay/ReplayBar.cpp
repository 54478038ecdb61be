/*
 * Steers a replay player it does not own and shows where it stands. The controls act on the player
 * directly, and moved() lets the owner of the bar react. refresh() starts and stops the timer by
 * whether the player plays, so whatever starts the playing has to call it once. setPlayer() or
 * showOpening() must drop the pointer before the player is destroyed.
 */
#include "app/replay/ReplayBar.h"

#include "record/RecordingTexts.h"
#include "record/ReplayPlayer.h"
#include "toolkit/Translation.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int kRefreshMs = 200;
using Speed = record::ReplayPlayer::Speed;
// Indexed by the entry of the speed box, so the order must match the items retranslate() adds:
// entry 1 is 4×.
constexpr Speed kSpeeds[] = {Speed::Normal, Speed::Fourfold, Speed::AsFastAsPossible};

} // namespace

ReplayBar::ReplayBar(QWidget *parent)
    : QToolBar(parent)
    , m_play(new QToolButton(this))
    , m_speed(new QComboBox(this))
    , m_position(new QSlider(Qt::Horizontal, this))
    , m_time(new QLabel(this))
{
    setObjectName(QStringLiteral("replayBar"));
    setMovable(false);
    setFloatable(false);
    m_play->setObjectName(QStringLiteral("replayPlay"));
    m_speed->setObjectName(QStringLiteral("replaySpeed"));
    m_position->setObjectName(QStringLiteral("replayPosition"));
    m_time->setObjectName(QStringLiteral("replayTime"));
    addWidget(m_play);
    addWidget(m_speed);
    addWidget(m_position);
    addWidget(m_time);
    m_position->setMinimumWidth(220);
    connect(m_play, &QToolButton::clicked, this, &ReplayBar::togglePlay);
    connect(m_speed, &QComboBox::activated, this, &ReplayBar::speedChosen);
    connect(m_position, &QSlider::sliderPressed, this, [this] { m_dragging = true; });
    connect(m_position, &QSlider::sliderReleased, this, [this] {
        // Cleared before refresh(), which then puts the handle where the player really stands
        // after the seek.
        m_dragging = false;
        if (m_player)
            m_player->seek(m_position->value());
        refresh();
        emit moved();
    });
    // A click beside the handle moves it there too.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        // The signal comes before value() changes, so the new place is read from sliderPosition().
        // Dragging is left out here, as it seeks once, on release.
        if (m_player && action != QAbstractSlider::SliderMove) {
            m_player->seek(m_position->sliderPosition());
            emit moved();
        }
    });
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &ReplayBar::refresh);
    retranslate();
    setVisible(false);
}

void ReplayBar::retranslate()
{
    // clear() loses the chosen entry, so it is kept and set again. An empty box has index -1,
    // which becomes 0.
    const int speed = std::max(m_speed->currentIndex(), 0);
    m_speed->clear();
    m_speed->addItems({QStringLiteral("1×"), QStringLiteral("4×"), tk::tr("最快")});
    m_speed->setCurrentIndex(speed);
    m_speed->setToolTip(tk::tr("回放速度"));
    m_position->setToolTip(tk::tr("回放位置"));
    refresh();
}

void ReplayBar::setPlayer(record::ReplayPlayer *player, const QString &fileName)
{
    m_player = player;
    m_fileName = fileName;
    setVisible(player != nullptr);
    m_refresh.stop();
    if (!player)
        return;
    enableControls(true);
    m_position->setRange(0, int(player->durationMs()));
    // A page is a twentieth of the recording but at least a second: ten minutes give 30000 ms, ten
    // seconds give 1000 rather than 500.
    m_position->setPageStep(std::max(1000, int(player->durationMs() / 20)));
    // activated() is sent for the user's choice alone, so this does not run speedChosen().
    m_speed->setCurrentIndex(0);
    refresh();
}

void ReplayBar::showOpening(const QString &fileName, int percent)
{
    // Without a player the handlers and refresh() leave the progress text alone.
    m_player = nullptr;
    m_fileName = fileName;
    m_refresh.stop();
    enableControls(false);
    m_position->setValue(0);
    m_time->setText(tk::tr(QStringLiteral("正在读取录像…… %1%").arg(percent)));
    setToolTip(fileName);
    setVisible(true);
}

void ReplayBar::enableControls(bool enabled)
{
    for (QWidget *control : std::initializer_list<QWidget *>{m_play, m_speed, m_position})
        control->setEnabled(enabled);
}

void ReplayBar::togglePlay()
{
    if (!m_player)
        return;
    if (m_player->playing())
        m_player->pause();
    else
        m_player->play();
    refresh();
    emit moved();
}

void ReplayBar::speedChosen(int index)
{
    if (m_player && index >= 0 && index < int(std::size(kSpeeds))) {
        m_player->setSpeed(kSpeeds[index]);
        emit speedChosenAsFastAsPossible(kSpeeds[index] == Speed::AsFastAsPossible);
    }
    refresh();
}

void ReplayBar::refresh()
{
    if (!m_player)
        return;
    const bool playing = m_player->playing();
    // Paused or at the end, nothing moves until the user or the replay
    // says so.
    if (playing && !m_refresh.isActive())
        m_refresh.start();
    else if (!playing)
        m_refresh.stop();
    m_play->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
    m_play->setToolTip(tk::tr(playing ? "暂停" : "播放"));
    const std::int64_t position = m_player->positionMs();
    // While the user holds the handle, the playing must not pull it away; the time text goes on.
    if (!m_dragging)
        m_position->setValue(int(position));
    // Shown in the local time zone of the machine that replays.
    const QString recorded =
        QDateTime::fromMSecsSinceEpoch(m_player->wallMs()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QString text =
        QStringLiteral("%1 / %2  (%3)")
            .arg(record::texts::durationText(position), record::texts::durationText(m_player->durationMs()), recorded);
    if (m_player->finished())
        text += QStringLiteral("  ") + tk::tr("回放结束");
    m_time->setText(text);
    setToolTip(m_fileName);
}

/*
 * Gathers beam samples from the dialog's live polling or from a recording, shows them in a
 * BeamHistoryView and lists the objects found in them. Live samples are appended as they come and
 * raise m_fresh, which a timer turns into a redraw. A recording is read in slices from a zero
 * timer, and its objects are searched for at the end. m_showsRecording says which vector is on
 * show, and a non-null m_sampler means that reading is still going on. The view holds the
 * addresses of both vectors, so it is told after they change.
 */
#include "app/monitor/BeamHistoryWindow.h"

#include "app/monitor/BeamHistoryView.h"
#include "app/monitor/ObjectHistogram.h"
#include "monitor/BeamHistoryTexts.h"
#include "monitor/Csv.h"
#include "monitor/ObjectCsv.h"
#include "record/ReplayPlayer.h"
#include "toolkit/Translation.h"
#include "window/CKESTRADlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace T = BeamHistoryTexts;
using monitor::BeamSample;

namespace {

// A slice of a recording read between two events of the window: a few
// milliseconds of work.
constexpr int kSliceExchanges = 4000;
// Live samples are drawn at most four times a second, however fast they arrive.
constexpr int kRedrawMs = 250;
constexpr int kReplayCheckMs = 500;
// The live samples kept (at twenty a second, about three hours); the
// oldest quarter goes when they are full.
constexpr std::size_t kMaxLiveSamples = 200'000;

// Local time of day without the date, to the millisecond.
QString timeText(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
}

// Gives a text still to be passed through tk::tr(). Absent shares the last return with a value
// outside the enumeration.
const char *beamText(BeamSample::Beam beam)
{
    switch (beam) {
    case BeamSample::Beam::Blocked: return T::kBeamBlocked;
    case BeamSample::Beam::Clear: return T::kBeamClear;
    case BeamSample::Beam::Masked: return T::kBeamMasked;
    case BeamSample::Beam::Absent: break;
    }
    return T::kBeamAbsent;
}

} // namespace

BeamHistoryWindow::BeamHistoryWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    m_resetZoom = new QPushButton(this);
    m_exportPicture = new QPushButton(this);
    m_exportObjects = new QPushButton(this);
    m_clear = new QPushButton(this);
    m_minBeamsLabel = new QLabel(this);
    m_minBeams = new QSpinBox(this);
    m_minBeams->setRange(1, BeamSet::kBeams);
    m_minGapLabel = new QLabel(this);
    m_minGap = new QSpinBox(this);
    // The same box holds samples or milliseconds, depending on the unit beside it; as milliseconds
    // the upper limit is one hour.
    m_minGap->setRange(1, 3'600'000);
    m_gapUnit = new QComboBox(this);
    // Two nameless entries, which retranslate() names by index. ruleChosen() and setRule() rely on
    // the same order: 0 for samples, 1 for milliseconds.
    m_gapUnit->addItem(QString());
    m_gapUnit->addItem(QString());
    for (QWidget *w : std::initializer_list<QWidget *>{m_resetZoom, m_exportPicture, m_exportObjects, m_clear})
        tools->addWidget(w);
    tools->addSpacing(12);
    for (QWidget *w : std::initializer_list<QWidget *>{m_minBeamsLabel, m_minBeams, m_minGapLabel, m_minGap, m_gapUnit})
        tools->addWidget(w);
    tools->addStretch();
    layout->addLayout(tools);

    auto *middle = new QHBoxLayout;
    m_view = new BeamHistoryView(this);
    middle->addWidget(m_view, 1);
    auto *side = new QVBoxLayout;
    m_count = new QLabel(this);
    side->addWidget(m_count);
    m_histogram = new ObjectHistogram(this);
    side->addWidget(m_histogram);
    m_cursor = new QLabel(this);
    m_cursor->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_cursor->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_cursor->setMinimumWidth(220);
    side->addWidget(m_cursor, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);
    m_status = new QLabel(this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    connect(m_resetZoom, &QPushButton::clicked, m_view, &BeamHistoryView::resetZoom);
    connect(m_clear, &QPushButton::clicked, this, &BeamHistoryWindow::clear);
    connect(m_exportPicture, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, tk::tr(T::kExportPicture), QString(), tk::tr(T::kPictureFilter));
        // An empty path means that the file dialog was cancelled.
        if (!path.isEmpty())
            savePicture(path);
    });
    connect(m_exportObjects, &QPushButton::clicked, this, [this] {
        const QString path =
            QFileDialog::getSaveFileName(this, tk::tr(T::kExportObjects), QString(), tk::tr(T::kCsvFilter));
        if (!path.isEmpty())
            saveObjects(path);
    });
    // Connected after the ranges and entries are set, because setting those changes the values and
    // would start findObjects() while the window is half built.
    for (QSpinBox *spin : {m_minBeams, m_minGap})
        connect(spin, &QSpinBox::valueChanged, this, &BeamHistoryWindow::findObjects);
    connect(m_gapUnit, &QComboBox::currentIndexChanged, this, &BeamHistoryWindow::findObjects);
    connect(m_view, &BeamHistoryView::cursorMoved, this, &BeamHistoryWindow::showCursor);

    connect(&m_readTimer, &QTimer::timeout, this, &BeamHistoryWindow::readSlice);
    m_redraw.setInterval(kRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, [this] {
        // Reads the flag and clears it in one step. Five samples since the last tick cost one
        // redraw, and none cost nothing.
        if (!std::exchange(m_fresh, false))
            return;
        m_view->samplesChanged();
        showObjects();
        showStatus();
    });
    m_replayCheck.setInterval(kReplayCheckMs);
    connect(&m_replayCheck, &QTimer::timeout, this, &BeamHistoryWindow::followReplay);
    m_view->showLive(&m_live);
    resize(980, 620);
    // Comes last, since it also refreshes the objects, the reading and the status and so needs all
    // the widgets to exist.
    retranslate();
}

// The window may be destroyed without having been closed, and the dialog would then go on calling
// a listener that is gone. The dialog has to outlive this window.
BeamHistoryWindow::~BeamHistoryWindow() { m_dlg.removeLiveDataListener(this); }

const std::vector<BeamSample> &BeamHistoryWindow::samples() const { return m_showsRecording ? m_recorded : m_live; }

// Live samples are gathered from here until the window is closed. The direct call of
// followReplay() picks up a replay opened in the meantime without waiting for the first
// half-second check.
void BeamHistoryWindow::showEvent(QShowEvent *event)
{
    m_dlg.addLiveDataListener(this, [this] { liveData(); });
    m_redraw.start();
    m_replayCheck.start();
    followReplay();
    QWidget::showEvent(event);
}

// The read timer is left alone, so a recording being read is finished even with the window closed.
void BeamHistoryWindow::closeEvent(QCloseEvent *event)
{
    m_dlg.removeLiveDataListener(this);
    m_redraw.stop();
    m_replayCheck.stop();
    QWidget::closeEvent(event);
    emit hidden();
}

void BeamHistoryWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

// Texts already on show are written again too, not just the captions, so the count, the reading
// and the status change language at once.
void BeamHistoryWindow::retranslate()
{
    setWindowTitle(tk::tr(T::kTitle));
    m_resetZoom->setText(tk::tr(T::kResetZoom));
    m_exportPicture->setText(tk::tr(T::kExportPicture));
    m_exportObjects->setText(tk::tr(T::kExportObjects));
    m_clear->setText(tk::tr(T::kClear));
    m_minBeamsLabel->setText(tk::tr(T::kMinBeams));
    m_minGapLabel->setText(tk::tr(T::kMinGap));
    m_gapUnit->setItemText(0, tk::tr(T::kGapSamples));
    m_gapUnit->setItemText(1, tk::tr(T::kGapMs));
    m_histogram->setCaption(tk::tr(T::kHistogramCaption));
    showObjects();
    showCursor();
    showStatus();
}

// A sample is complete when the Block4100 read that follows its Block4000
// read has been stored, as kestra-cli watch counts them.
void BeamHistoryWindow::liveData()
{
    // Nothing is kept while a recording is on show, while the Block4100 read is still requested,
    // or outside a live poll. The first of these means the live history has a gap for as long as
    // the recording is shown.
    const SharedState &st = m_dlg.state();
    if (m_showsRecording || st.reqBlock4100Read || !st.busyLivePoll)
        return;
    // Drops 50,000 of 200,000 at once. Erasing at the front shifts all the rest, so this is paid
    // once in 50,000 samples instead of at each one. Objects already found in the dropped samples
    // stay listed until findObjects() next runs.
    if (m_live.size() >= kMaxLiveSamples)
        m_live.erase(m_live.begin(), m_live.begin() + std::ptrdiff_t(kMaxLiveSamples / 4));
    m_live.push_back(BeamSample::of(st, m_dlg.engine().trafficNow().wallMs));
    // The finder keeps its state between calls, so just the new sample is looked at and the
    // history is not searched again.
    if (std::optional<monitor::FoundObject> o = m_liveFinder.take(m_live.back()))
        m_objects.push_back(std::move(*o));
    m_fresh = true;
}

// A replay opened in the main window is shown whole once, as it opens.
void BeamHistoryWindow::followReplay()
{
    // The path is remembered so that each check does not start the same replay over. It also
    // survives clear(), so a replay the user has cleared away does not come back by itself while
    // it stays open in the main window.
    const record::ReplayPlayer *player = m_dlg.session().replay();
    if (!player || player->recording().path == m_replayPath)
        return;
    m_replayPath = player->recording().path;
    startReading(player->recording());
}

void BeamHistoryWindow::openRecording(const QString &path)
{
    // A file that cannot be played changes only the status line; the samples on show stay.
    record::ReadRecording recording = record::RecordingReader::read(path);
    if (!recording.playable()) {
        m_status->setText(tk::tr(recording.message));
        return;
    }
    startReading(std::move(recording));
}

void BeamHistoryWindow::startReading(record::ReadRecording recording)
{
    // The name and the message are taken out first, because the recording is moved into the
    // sampler below.
    m_recordingName = QFileInfo(recording.path).fileName();
    m_recordingDamage = recording.message;
    m_recorded.clear();
    m_objects.clear();
    m_showsRecording = true;
    // Replacing the sampler also abandons an earlier recording that was still being read.
    m_sampler = std::make_unique<monitor::RecordingSampler>(std::move(recording));
    m_view->showRecording(&m_recorded);
    // An interval of 0 fires on each pass of the event loop, so slices alternate with the window's
    // own events and it stays usable during a long read.
    m_readTimer.start(0);
    showStatus();
}

void BeamHistoryWindow::readSlice()
{
    if (!m_sampler)
        return m_readTimer.stop();
    // Appends to m_recorded and returns true while there is more to read. The vector may move its
    // contents as it grows, which the view survives because it holds the vector's address and not
    // the samples'.
    const bool more = m_sampler->readSome(kSliceExchanges, m_recorded);
    if (more) {
        showStatus();
        return;
    }
    m_readTimer.stop();
    // Has to go before the two calls below: while it is set, findObjects() returns at once and
    // showStatus() shows the progress.
    m_sampler.reset();
    m_view->showRecording(&m_recorded);
    findObjects();
    showStatus();
}

// Goes back to live samples from an empty start, also in the middle of reading a recording.
// findObjects() then leaves an empty list and a fresh finder under the chosen rule.
void BeamHistoryWindow::clear()
{
    m_readTimer.stop();
    m_sampler.reset();
    m_showsRecording = false;
    m_recorded.clear();
    m_live.clear();
    m_view->showLive(&m_live);
    findObjects();
    showStatus();
}

// Fills in one of the two gap fields and leaves the other at its default. setRule() tells the
// units apart by minGapMs being above 0, so the two must be changed together.
monitor::ObjectRule BeamHistoryWindow::ruleChosen() const
{
    monitor::ObjectRule rule;
    rule.minBeams = m_minBeams->value();
    if (m_gapUnit->currentIndex() == 1)
        rule.minGapMs = m_minGap->value();
    else
        rule.minGapSamples = m_minGap->value();
    return rule;
}

void BeamHistoryWindow::setRule(const monitor::ObjectRule &rule)
{
    // Signals are blocked so that three changed boxes do not start three searches, two of them
    // under a half-set rule. A rule of 3 beams and 500 ms sets unit 1 and the value 500, and then
    // searches once.
    const QSignalBlocker a(m_minBeams), b(m_minGap), c(m_gapUnit);
    m_minBeams->setValue(rule.minBeams);
    m_gapUnit->setCurrentIndex(rule.minGapMs > 0 ? 1 : 0);
    m_minGap->setValue(rule.minGapMs > 0 ? int(rule.minGapMs) : rule.minGapSamples);
    findObjects();
}

// Every object of the samples shown, found again under the rule chosen;
// live samples go on through the same finder.
void BeamHistoryWindow::findObjects()
{
    if (m_sampler)
        return; // found once the recording has been read
    m_liveFinder = monitor::ObjectFinder(ruleChosen());
    if (m_showsRecording) {
        m_objects = monitor::ObjectFinder::findAll(m_recorded, ruleChosen());
    } else {
        m_objects.clear();
        // The samples are fed through m_liveFinder one by one instead of using findAll(), so that
        // its state carries on. After 5000 samples it stands as if they had all come in under the
        // new rule, and sample 5001 continues from there.
        for (const BeamSample &s : m_live)
            if (std::optional<monitor::FoundObject> o = m_liveFinder.take(s))
                m_objects.push_back(std::move(*o));
    }
    showObjects();
}

void BeamHistoryWindow::showObjects()
{
    m_count->setText(tk::tr(T::kObjectCount).arg(m_objects.size()));
    std::vector<int> sizes;
    sizes.reserve(m_objects.size());
    // An object counts in the histogram by its widest extent.
    for (const monitor::FoundObject &o : m_objects)
        sizes.push_back(o.maxExtent);
    m_histogram->setSizes(std::move(sizes));
}

// Asks for the pointer's position itself, so it also works when no mouse event led here, as after
// a change of language. Off the picture there is no reading and the text is cleared.
void BeamHistoryWindow::showCursor() { showReadingAt(m_view->mapFromGlobal(QCursor::pos())); }

void BeamHistoryWindow::showReadingAt(QPoint inView)
{
    const BeamHistoryView::Reading r = m_view->readingAt(inView);
    if (!r.sample) {
        m_cursor->clear();
        return;
    }
    // Beams count from 0 in the code and from 1 on the screen, so beam 0 is shown as 1.
    QStringList lines{tk::tr(T::kCursor)
                          .arg(timeText(r.sample->timeMs))
                          .arg(r.beam + 1)
                          .arg(tk::tr(beamText(r.sample->beam(r.beam))))};
    // The codes start at 1. Name and value go into one arg() call, so a percent sign in the name
    // is not taken for a place to fill; a code without a name gets an empty one.
    for (int code = 1; code <= MeasurementNames::kValueCount; ++code)
        lines << QStringLiteral("%1  %2").arg(MeasurementNames::name(code).value_or(QString()),
                                              r.sample->valueText(code));
    m_cursor->setText(lines.join(QLatin1Char('\n')));
}

void BeamHistoryWindow::showStatus()
{
    // Tested first, because during reading the samples are incomplete. The percentage is cut, not
    // rounded: 0.999 shows as 99.
    if (m_sampler) {
        m_status->setText(tk::tr(T::kReading).arg(m_recordingName).arg(int(m_sampler->progress() * 100)));
        return;
    }
    const std::vector<BeamSample> &shown = samples();
    // For a recording without samples, the reader's message tells more than the general text and
    // is preferred when there is one.
    if (shown.empty()) {
        m_status->setText(m_showsRecording && !m_recordingDamage.isEmpty() ? tk::tr(m_recordingDamage)
                                                                           : tk::tr(T::kNoSamples));
        return;
    }
    if (!m_showsRecording) {
        m_status->setText(tk::tr(T::kLive));
        return;
    }
    QString text = tk::tr(T::kRecording)
                       .arg(m_recordingName)
                       .arg(shown.size())
                       .arg(timeText(shown.front().timeMs), timeText(shown.back().timeMs));
    // A recording can be damaged and still give samples; the message then follows the time range.
    if (!m_recordingDamage.isEmpty())
        text += QStringLiteral("  ") + tk::tr(m_recordingDamage);
    m_status->setText(text);
}

// Saves the picture before it is scaled to the widget, as PNG whatever the file's ending. Without
// samples the image is null, saving fails, and the user gets the "cannot write" text.
bool BeamHistoryWindow::savePicture(const QString &path)
{
    if (m_view->picture().save(path, "PNG"))
        return true;
    cannotWrite(path);
    return false;
}

// Writes the objects as last found, so they follow the rule chosen in the window.
bool BeamHistoryWindow::saveObjects(const QString &path)
{
    if (csv::save(path, monitor::ObjectCsv::text(m_objects)))
        return true;
    cannotWrite(path);
    return false;
}

// The message shares the status label and lasts until showStatus() next writes there, which with
// live samples coming in is at the next redraw.
void BeamHistoryWindow::cannotWrite(const QString &path) { m_status->setText(tk::tr(T::kCannotWrite).arg(path)); }

/*
 * Collects the measurement page's samples, shows them as a chart and records them to CSV.
 * liveData() puts each sample into m_recorder and sets m_fresh; the m_redraw timer later brings
 * names, chart, markers and status up to date and flushes a running recording. Showing the window
 * sets the live-data observer and starts the timer, and closing it undoes both. While an opened
 * file is shown, samples still go to the recorder, but redraw() leaves the chart and the names
 * alone. m_names holds the live names last set, and clearing it makes updateNames() set them
 * again.
 */
#include "app/monitor/TrendWindow.h"

#include "app/monitor/TrendChart.h"
#include "monitor/TrendTexts.h"
#include "monitor/TrendViewTexts.h"
#include "toolkit/Translation.h"
#include "window/CKESTRADlg.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace T = TrendTexts;
using monitor::TrendChannels::kCount;

namespace {

// The system's text, as the log keeps it.
QString txt(const char *text) { return QString::fromUtf8(text); }

// The chart redraws this often while points come; the file is flushed (and
// its size shown) once a second.
constexpr int kRedrawMs = 1000;
constexpr int kFlushMs = 1000;
// The span box's index picks from here, so the order must be that of T::kSpans: index 2 is 300'000
// ms.
constexpr std::int64_t kSpansMs[] = {60'000, 120'000, 300'000, 600'000, 1'800'000, 0};
constexpr int kDefaultSpan = 2; // five minutes

QString sizeText(std::int64_t bytes) { return QLocale::system().formattedDataSize(bytes); }

} // namespace

// The order matters: the controls are made first, their signals are connected once the chart and
// the rows exist, and retranslate() comes last because it writes to nearly all of them.
TrendWindow::TrendWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    m_pause = new QPushButton(this);
    m_clear = new QPushButton(this);
    m_spanLabel = new QLabel(this);
    m_span = new QComboBox(this);
    m_span->setSizeAdjustPolicy(QComboBox::AdjustToContents); // as wide as the language's words
    // Only the number of entries is settled here; retranslate() fills in the words.
    for (std::size_t i = 0; i < std::size(T::kSpans); ++i)
        m_span->addItem(QString());
    m_span->setCurrentIndex(kDefaultSpan);
    m_record = new QPushButton(this);
    tools->addWidget(m_pause);
    tools->addWidget(m_clear);
    tools->addSpacing(12);
    tools->addWidget(m_spanLabel);
    tools->addWidget(m_span);
    tools->addSpacing(12);
    tools->addWidget(m_record);
    tools->addStretch();
    layout->addLayout(tools);
    auto *viewTools = new QHBoxLayout;
    // Makes the buttons only. They are connected in connectViewControls(), as m_chart does not
    // exist yet.
    addViewControls(viewTools);
    viewTools->addStretch();
    layout->addLayout(viewTools);

    auto *middle = new QHBoxLayout;
    m_chart = new TrendChart(m_recorder.buffer(), this);
    middle->addWidget(m_chart, 1);
    auto *side = new QVBoxLayout;
    m_valuesLabel = new QLabel(this);
    side->addWidget(m_valuesLabel);
    m_list = new QListWidget(this);
    m_list->setFixedWidth(150);
    // Rows are added in channel order, so a row's number is its channel number. setChannelShown(),
    // shownChannels() and updateNames() rely on that.
    for (int c = 0; c < kCount; ++c) {
        auto *item = new QListWidgetItem(m_list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(c <= monitor::TrendChannels::kBlocked ? Qt::Checked : Qt::Unchecked);
        item->setForeground(TrendChart::colorOf(c));
    }
    side->addWidget(m_list, 1);
    m_markers = new QLabel(this);
    m_markers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_markers->setWordWrap(true);
    m_markers->setFixedWidth(150);
    side->addWidget(m_markers);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    m_status = new QLabel(this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    connect(m_pause, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    // Empties the live points only; an opened file's points are in m_fileBuffer and stay.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_recorder.buffer().clear();
        m_chart->update();
        showStatus();
    });
    // The clamp also covers the index -1 that a combo box sends when nothing is selected.
    connect(m_span, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_chart->setSpanMs(kSpansMs[std::clamp(index, 0, int(std::size(kSpansMs)) - 1)]); });
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_recorder.recording())
            stopRecording();
        else
            chooseRecordFile();
    });
    // itemChanged comes for a new text as well as for a tick, which is why code that renames rows
    // blocks the list's signals.
    connect(m_list, &QListWidget::itemChanged, this, [this] { m_chart->setChannels(shownChannels()); });

    // The default span and ticks were set before the signals were connected, so the chart is told
    // of them here.
    m_chart->setSpanMs(kSpansMs[kDefaultSpan]);
    m_chart->setChannels(shownChannels());
    connectViewControls();
    updateNames();
    m_redraw.setInterval(kRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, &TrendWindow::redraw);
    resize(980, 520);
    retranslate();
}

TrendWindow::~TrendWindow()
{
    // The observer holds a pointer to this window and must be gone before the window is.
    m_dlg.setLiveDataObserver(nullptr);
    // Calls the recorder itself: the window's own stopRecording() would write to the log and the
    // labels and could open a box.
    m_recorder.stopRecording();
}

void TrendWindow::showEvent(QShowEvent *event)
{
    m_dlg.setLiveDataObserver([this] { liveData(); });
    m_redraw.start();
    m_sinceFlush.start();
    updateNames();
    showStatus();
    QWidget::showEvent(event);
}

void TrendWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void TrendWindow::retranslate()
{
    setWindowTitle(tk::tr(T::kTitle));
    m_pause->setText(tk::tr(m_paused ? T::kResume : T::kPause));
    m_clear->setText(tk::tr(T::kClear));
    m_spanLabel->setText(tk::tr(T::kSpan));
    for (int i = 0; i < m_span->count(); ++i)
        m_span->setItemText(i, tk::tr(T::kSpans[i]));
    m_record->setText(tk::tr(m_recorder.recording() ? T::kStopRecord : T::kRecord));
    m_valuesLabel->setText(tk::tr(T::kValues));
    retranslateViewControls();
    // updateNames() returns early when the names equal m_names, so the cache has to be emptied
    // first.
    m_names.clear(); // the values' names are shown again
    updateNames();
    m_chart->update();
    showStatus();
}

// Closed (not just minimised), the window hears nothing and records
// nothing; closing asks first while a recording runs.
void TrendWindow::closeEvent(QCloseEvent *event)
{
    if (m_recorder.recording() &&
        QMessageBox::question(this, tk::tr(T::kTitle), tk::tr(T::kCloseWhileRecording)) != QMessageBox::Yes) {
        // Ignoring the event keeps the window open, with the observer, the timer and the recording
        // still running.
        event->ignore();
        return;
    }
    m_dlg.setLiveDataObserver(nullptr);
    m_redraw.stop();
    // Checked first, so that closing without a recording logs no stop.
    if (m_recorder.recording())
        stopRecording();
    QWidget::closeEvent(event);
    // Sent last, once everything has stopped; ViewWindows saves the window's place on it.
    emit hidden();
}

// Inside the engine's tick, right after the page showed the reply: keep the
// point and the line, draw later.
void TrendWindow::liveData()
{
    // On the engine's clock: a replay's samples keep the time they were
    // taken, and a replay moved back in time starts the chart again there.
    const std::int64_t nowMs = m_dlg.engine().trafficNow().wallMs;
    monitor::TrendBuffer &buffer = m_recorder.buffer();
    // Only an earlier time clears the points; a sample with the same time as the last one is kept.
    if (buffer.size() > 0 && nowMs < buffer.at(buffer.size() - 1).lastMs)
        buffer.clear();
    // Neither a pause nor an opened file is looked at here: samples are kept all the while, and a
    // pause only freezes the chart.
    m_recorder.addSample(nowMs, m_dlg.page1().fields());
    m_fresh = true;
}

void TrendWindow::redraw()
{
    // Stands before the m_fresh test, so lines already recorded reach the file even when no new
    // samples come.
    if (m_recorder.recording() && m_sinceFlush.elapsed() >= kFlushMs) {
        m_sinceFlush.restart();
        const FileWriteResult result = m_recorder.flush();
        if (!result) {
            reportFailure(result);
            m_record->setText(tk::tr(T::kRecord));
        }
        showStatus();
    }
    if (!m_fresh)
        return;
    m_fresh = false;
    // m_fresh is already cleared, so samples that came while the file is shown bring no chart
    // update; backToLive() shows them.
    if (showsFile())
        return showStatus(); // the file's names stay
    updateNames();
    // A pause holds back only the chart's repaint; names, marker figures and status go on.
    if (!m_paused)
        m_chart->update();
    showMarkers();
    showStatus();
}

// The names depend on the page's current fields and may change between samples, so redraw() asks
// each time. The comparison with m_names saves setting every row again when nothing changed.
void TrendWindow::updateNames()
{
    const MeasurementFields &fields = m_dlg.page1().fields();
    QStringList names;
    for (int c = 0; c < kCount; ++c)
        names << monitor::TrendChannels::name(c, fields);
    if (names == m_names)
        return;
    m_names = names;
    // Without this each setText() would emit itemChanged and make the chart take its channels
    // again, once per row.
    const QSignalBlocker block(m_list);
    for (int c = 0; c < kCount; ++c)
        m_list->item(c)->setText(names[c]);
    m_chart->setNames(names);
}

// Builds the whole line anew from the present state, so it can be called after any change.
// m_fileNote stays in it until the next savePicture() clears it.
void TrendWindow::showStatus()
{
    QStringList parts;
    if (showsFile())
        parts << tk::tr(TrendViewTexts::kShowingFile).arg(m_fileName).arg(m_fileBuffer.replies());
    if (!m_fileNote.isEmpty())
        parts << m_fileNote;
    if (!m_dlg.state().busyLivePoll)
        parts << tk::tr(T::kNotSampling);
    if (!showsFile())
        parts << tk::tr(T::kPoints).arg(m_recorder.buffer().replies());
    if (m_paused)
        parts << tk::tr(T::kPausedNote);
    // The path is still there after a recording ends, so the line goes on showing the last file
    // with its lines and size.
    if (!m_recorder.recordPath().isEmpty())
        parts << tk::tr(m_recorder.recording() ? T::kRecording : T::kRecorded)
                     .arg(m_recorder.recordPath())
                     .arg(m_recorder.recordedLines())
                     .arg(sizeText(m_recorder.recordedBytes()));
    m_status->setText(parts.join(QStringLiteral("    ")));
}

void TrendWindow::setChannelShown(int channel, bool shown)
{
    // A number out of range is ignored. The chart is not called here: a changed tick reaches it
    // through itemChanged.
    if (channel >= 0 && channel < kCount)
        m_list->item(channel)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

// The first channel that fits by name or by number wins. The name must match exactly, including
// upper and lower case.
bool TrendWindow::showChannelNamed(const QString &name)
{
    for (int c = 0; c < kCount; ++c)
        if (m_names.value(c) == name || QString::number(c) == name) {
            setChannelShown(c, true);
            return true;
        }
    return false;
}

// The ticks in the list are the only record of what is shown; the result is in rising channel
// order.
std::vector<int> TrendWindow::shownChannels() const
{
    std::vector<int> channels;
    for (int c = 0; c < kCount; ++c)
        if (m_list->item(c)->checkState() == Qt::Checked)
            channels.push_back(c);
    return channels;
}

void TrendWindow::setPaused(bool paused)
{
    m_paused = paused;
    m_pause->setText(tk::tr(paused ? T::kResume : T::kPause));
    m_chart->setFrozen(paused);
    showStatus();
}

void TrendWindow::chooseRecordFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tk::tr(T::kRecordTitle),
        QStringLiteral("KESTRA-%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))),
        tk::tr(T::kCsvFilter));
    // A cancelled dialog gives an empty path, and nothing starts.
    if (!path.isEmpty())
        startRecording(path);
}

bool TrendWindow::startRecording(const QString &path)
{
    const FileWriteResult result = m_recorder.startRecording(path, m_dlg.page1().fields());
    if (!result) {
        reportFailure(result);
        return false;
    }
    // Counts from the start of the recording, so the first flush comes about a second later and
    // not at the next tick.
    m_sinceFlush.restart();
    m_record->setText(tk::tr(T::kStopRecord));
    m_dlg.log().LogLine(QStringLiteral("开始记录测量数据：%1").arg(path));
    showStatus();
    return true;
}

void TrendWindow::stopRecording()
{
    const FileWriteResult result = m_recorder.stopRecording();
    // Set back whether or not the stop succeeded, and before a failure box holds up the code
    // below.
    m_record->setText(tk::tr(T::kRecord));
    if (!result)
        reportFailure(result);
    else
        m_dlg.log().LogLine(
            QStringLiteral("停止记录测量数据：%1，%2 行").arg(m_recorder.recordPath()).arg(m_recorder.recordedLines()));
    showStatus();
}

void TrendWindow::reportFailure(const FileWriteResult &result)
{
    // The log gets the untranslated text and cause, the box both in the language shown.
    m_dlg.log().LogLine(txt(T::kRecordFailed).arg(result.path(), result.causeText()));
    QMessageBox::warning(this, tk::tr(T::kRecordTitle),
                         tk::tr(T::kRecordFailed).arg(result.path(), tk::tr(result.causeText())));
}

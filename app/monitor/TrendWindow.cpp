#include "app/monitor/TrendWindow.h"

#include "app/CKESTRADlg.h"
#include "app/monitor/TrendChart.h"
#include "monitor/TrendTexts.h"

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

QString txt(const char *text) { return QString::fromUtf8(text); }

// The chart redraws this often while points come; the file is flushed (and
// its size shown) once a second.
constexpr int kRedrawMs = 1000;
constexpr int kFlushMs = 1000;
constexpr std::int64_t kSpansMs[] = {60'000, 120'000, 300'000, 600'000, 1'800'000, 0};
constexpr int kDefaultSpan = 2; // five minutes

QString sizeText(std::int64_t bytes) { return QLocale::system().formattedDataSize(bytes); }

} // namespace

TrendWindow::TrendWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    setWindowTitle(txt(T::kTitle));
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    m_pause = new QPushButton(txt(T::kPause), this);
    auto *clearButton = new QPushButton(txt(T::kClear), this);
    m_span = new QComboBox(this);
    for (const char *span : T::kSpans)
        m_span->addItem(txt(span));
    m_span->setCurrentIndex(kDefaultSpan);
    m_record = new QPushButton(txt(T::kRecord), this);
    tools->addWidget(m_pause);
    tools->addWidget(clearButton);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(txt(T::kSpan), this));
    tools->addWidget(m_span);
    tools->addSpacing(12);
    tools->addWidget(m_record);
    tools->addStretch();
    layout->addLayout(tools);

    auto *middle = new QHBoxLayout;
    m_chart = new TrendChart(m_recorder.buffer(), this);
    middle->addWidget(m_chart, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(new QLabel(txt(T::kValues), this));
    m_list = new QListWidget(this);
    m_list->setFixedWidth(150);
    for (int c = 0; c < kCount; ++c) {
        auto *item = new QListWidgetItem(m_list);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(c <= monitor::TrendChannels::kBlocked ? Qt::Checked : Qt::Unchecked);
        item->setForeground(TrendChart::colorOf(c));
    }
    side->addWidget(m_list, 1);
    middle->addLayout(side);
    layout->addLayout(middle, 1);

    m_status = new QLabel(this);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_status);

    connect(m_pause, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    connect(clearButton, &QPushButton::clicked, this, [this] {
        m_recorder.buffer().clear();
        m_chart->update();
        showStatus();
    });
    connect(m_span, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_chart->setSpanMs(kSpansMs[std::clamp(index, 0, int(std::size(kSpansMs)) - 1)]); });
    connect(m_record, &QPushButton::clicked, this, [this] {
        if (m_recorder.recording())
            stopRecording();
        else
            chooseRecordFile();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this] { m_chart->setChannels(shownChannels()); });

    m_chart->setSpanMs(kSpansMs[kDefaultSpan]);
    m_chart->setChannels(shownChannels());
    updateNames();
    m_redraw.setInterval(kRedrawMs);
    connect(&m_redraw, &QTimer::timeout, this, &TrendWindow::redraw);
    resize(980, 520);
    showStatus();
}

TrendWindow::~TrendWindow()
{
    m_dlg.setLiveDataObserver(nullptr);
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

// Closed (not just minimised), the window hears nothing and records
// nothing; closing asks first while a recording runs.
void TrendWindow::closeEvent(QCloseEvent *event)
{
    if (m_recorder.recording()
        && QMessageBox::question(this, txt(T::kTitle), txt(T::kCloseWhileRecording)) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    m_dlg.setLiveDataObserver(nullptr);
    m_redraw.stop();
    if (m_recorder.recording())
        stopRecording();
    QWidget::closeEvent(event);
    emit hidden();
}

// Inside the engine's tick, right after the page showed the reply: keep the
// point and the line, draw later.
void TrendWindow::liveData()
{
    m_recorder.addSample(QDateTime::currentMSecsSinceEpoch(), m_dlg.page1().fields());
    m_fresh = true;
}

void TrendWindow::redraw()
{
    if (m_recorder.recording() && m_sinceFlush.elapsed() >= kFlushMs) {
        m_sinceFlush.restart();
        const FileWriteResult result = m_recorder.flush();
        if (!result) {
            reportFailure(result);
            m_record->setText(txt(T::kRecord));
        }
        showStatus();
    }
    if (!m_fresh)
        return;
    m_fresh = false;
    updateNames();
    if (!m_paused)
        m_chart->update();
    showStatus();
}

void TrendWindow::updateNames()
{
    const MeasurementFields &fields = m_dlg.page1().fields();
    QStringList names;
    for (int c = 0; c < kCount; ++c)
        names << monitor::TrendChannels::name(c, fields);
    if (names == m_names)
        return;
    m_names = names;
    const QSignalBlocker block(m_list);
    for (int c = 0; c < kCount; ++c)
        m_list->item(c)->setText(names[c]);
    m_chart->setNames(names);
}

void TrendWindow::showStatus()
{
    QStringList parts;
    if (!m_dlg.state().busyLivePoll)
        parts << txt(T::kNotSampling);
    parts << txt(T::kPoints).arg(m_recorder.buffer().replies());
    if (m_paused)
        parts << txt(T::kPausedNote);
    if (!m_recorder.recordPath().isEmpty())
        parts << txt(m_recorder.recording() ? T::kRecording : T::kRecorded)
                     .arg(m_recorder.recordPath())
                     .arg(m_recorder.recordedLines())
                     .arg(sizeText(m_recorder.recordedBytes()));
    m_status->setText(parts.join(QStringLiteral("    ")));
}

void TrendWindow::setChannelShown(int channel, bool shown)
{
    if (channel >= 0 && channel < kCount)
        m_list->item(channel)->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
}

bool TrendWindow::showChannelNamed(const QString &name)
{
    for (int c = 0; c < kCount; ++c)
        if (m_names.value(c) == name || QString::number(c) == name) {
            setChannelShown(c, true);
            return true;
        }
    return false;
}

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
    m_pause->setText(txt(paused ? T::kResume : T::kPause));
    m_chart->setFrozen(paused);
    showStatus();
}

void TrendWindow::chooseRecordFile()
{
    const QString path = QFileDialog::getSaveFileName(
        this, txt(T::kRecordTitle),
        QStringLiteral("KESTRA-%1.csv").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))),
        txt(T::kCsvFilter));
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
    m_sinceFlush.restart();
    m_record->setText(txt(T::kStopRecord));
    m_dlg.log().LogLine(txt(T::kLogStart).arg(path));
    showStatus();
    return true;
}

void TrendWindow::stopRecording()
{
    const FileWriteResult result = m_recorder.stopRecording();
    m_record->setText(txt(T::kRecord));
    if (!result)
        reportFailure(result);
    else
        m_dlg.log().LogLine(txt(T::kLogStop).arg(m_recorder.recordPath()).arg(m_recorder.recordedLines()));
    showStatus();
}

void TrendWindow::reportFailure(const FileWriteResult &result)
{
    const QString text = txt(T::kRecordFailed).arg(result.path(), result.causeText());
    m_dlg.log().LogLine(text);
    QMessageBox::warning(this, txt(T::kRecordTitle), text);
}

/*
 * Shows the recorded line traffic as a filtered table with counters, and writes it to the
 * clipboard or a CSV file. While the window is open the engine reports to m_recorder, and a timer
 * calls refresh(), which syncs the model with the recorder's store and updates the counters.
 * Pausing holds back that sync and not the recording, so the counters go on rising over a list
 * that stands still. Texts are set in retranslate(), which the constructor and each language
 * change call; the column widths follow from it.
 */
#include "app/monitor/BusMonitorWindow.h"

#include "app/monitor/BusMonitorModel.h"
#include "monitor/BusMonitorTexts.h"
#include "monitor/Csv.h"
#include "monitor/FrameDecoder.h"
#include "monitor/MonitorCsv.h"
#include "monitor/MonitorCsvWriter.h"
#include "toolkit/Translation.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace T = BusMonitorTexts;

namespace {

// The system's text, as the log keeps it.
QString txt(const char *text) { return QString::fromUtf8(text); }

// The list follows the line this often, the counters with it: once a
// second keeps up with any refresh (a burst is one insertion into the view)
// and keeps the repaints of the list cheap.
constexpr int kRefreshMs = 1000;

// The columns' widths for the Chinese texts; a longer English word widens
// its column.
constexpr int kColumnWidths[monitor::ColumnCount] = {92, 40, 36, 48, 236, 56, 290, 40, 64};
constexpr int kShortestBytesWidth = 160; // a read request's eight bytes

// The longest contents the line shows every second while sampling: the
// reply to a block read and its time-out, in the language shown.
int widestContent(const QFontMetrics &cells)
{
    int width = 0;
    // Blocks from 0x4000 up are described as reads with function 0x04, the lower ones with 0x03.
    for (std::uint16_t block : {0x3000, 0x3100, 0x3200, 0x4000, 0x4100, 0x4200, 0x4300}) {
        const QString read = monitor::FrameDecoder::describeRequest(block >= 0x4000 ? 0x04 : 0x03, block, 44);
        for (const char *pattern : {T::kReadReply, T::kTimeout})
            width = std::max(width, cells.horizontalAdvance(tk::tr(pattern).arg(read)));
    }
    return width;
}

} // namespace

BusMonitorWindow::BusMonitorWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    auto *layout = new QVBoxLayout(this);

    auto *tools = new QHBoxLayout;
    m_pause = new QPushButton(this);
    m_clear = new QPushButton(this);
    m_filterLabel = new QLabel(this);
    m_filter = new QComboBox(this);
    m_filter->setSizeAdjustPolicy(QComboBox::AdjustToContents); // as wide as the language's words
    // Empty items, one per filter, so that an item's index is the filter's number; retranslate()
    // gives them their words.
    for (std::size_t i = 0; i < std::size(T::kFilters); ++i)
        m_filter->addItem(QString());
    m_copy = new QPushButton(this);
    m_save = new QPushButton(this);
    m_autoScroll = new QCheckBox(this);
    m_autoScroll->setChecked(true);
    tools->addWidget(m_pause);
    tools->addWidget(m_clear);
    tools->addSpacing(12);
    tools->addWidget(m_filterLabel);
    tools->addWidget(m_filter);
    tools->addSpacing(12);
    tools->addWidget(m_copy);
    tools->addWidget(m_save);
    tools->addStretch();
    tools->addWidget(m_autoScroll);
    layout->addLayout(tools);

    m_model = new BusMonitorModel(m_recorder, this);
    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setVisible(false);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_table, 1);

    m_counters = new QLabel(this);
    m_counters->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_shown = new QLabel(this);
    layout->addWidget(m_counters);
    layout->addWidget(m_shown);

    // Connected only after the filter box is filled and the model exists: the first item added to
    // an empty box changes its current index, and setFilter() would then run with no model.
    connect(m_pause, &QPushButton::clicked, this, [this] { setPaused(!m_paused); });
    connect(m_clear, &QPushButton::clicked, this, &BusMonitorWindow::clear);
    connect(m_filter, &QComboBox::currentIndexChanged, this, &BusMonitorWindow::setFilter);
    connect(m_copy, &QPushButton::clicked, this, &BusMonitorWindow::copySelection);
    connect(m_save, &QPushButton::clicked, this, &BusMonitorWindow::chooseCsvFile);
    auto *copyKey = new QShortcut(QKeySequence::Copy, m_table);
    connect(copyKey, &QShortcut::activated, this, &BusMonitorWindow::copySelection);

    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &BusMonitorWindow::refresh);
    resize(1000, 520);
    // Comes last because it writes into the widgets and the model made above.
    retranslate();
}

BusMonitorWindow::~BusMonitorWindow()
{
    // A window destroyed without being closed would leave the engine with a pointer to a dead
    // recorder. The comparison leaves another observer in place.
    if (m_dlg.engine().trafficObserver() == &m_recorder)
        m_dlg.engine().setTrafficObserver(nullptr);
}

// Open, the window hears every frame; closed, the engine has no observer.
void BusMonitorWindow::showEvent(QShowEvent *event)
{
    m_dlg.engine().setTrafficObserver(&m_recorder);
    m_refresh.start();
    // Fills the list at once instead of waiting a full interval for the first tick.
    refresh();
    QWidget::showEvent(event);
}

// Closed (not just minimised), the engine has no observer again.
void BusMonitorWindow::closeEvent(QCloseEvent *event)
{
    m_dlg.engine().setTrafficObserver(nullptr);
    // The recorder keeps its frames, so the same window opened again still lists them.
    m_refresh.stop();
    QWidget::closeEvent(event);
    emit hidden();
}

void BusMonitorWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void BusMonitorWindow::retranslate()
{
    setWindowTitle(tk::tr(T::kTitle));
    m_pause->setText(tk::tr(m_paused ? T::kResume : T::kPause));
    m_clear->setText(tk::tr(T::kClear));
    m_filterLabel->setText(tk::tr(T::kFilterLabel));
    for (int i = 0; i < m_filter->count(); ++i)
        m_filter->setItemText(i, tk::tr(T::kFilters[i]));
    m_copy->setText(tk::tr(T::kCopy));
    m_save->setText(tk::tr(T::kSaveCsv));
    m_autoScroll->setText(tk::tr(T::kAutoScroll));
    m_model->retranslate();
    fitColumns();
    showCounters();
}

void BusMonitorWindow::fitColumns()
{
    const QFontMetrics header(m_table->horizontalHeader()->font());
    const QFontMetrics cells(m_table->font());
    // The widest of the given words in the language shown, measured in the cells' font.
    const auto widest = [&](std::initializer_list<const char *> words) {
        int width = 0;
        for (const char *word : words)
            width = std::max(width, cells.horizontalAdvance(tk::tr(word)));
        return width;
    };
    int widths[monitor::ColumnCount];
    int grown = 0;
    for (int c = 0; c < monitor::ColumnCount; ++c) {
        int width = std::max(kColumnWidths[c], header.horizontalAdvance(tk::tr(T::kColumns[c])) + 16);
        if (c == monitor::ColDirection)
            width = std::max(width, widest({T::kSent, T::kReceived, T::kNotSent, T::kMissing}) + 10);
        if (c == monitor::ColCrc)
            width = std::max(width, widest({T::kCrcGood, T::kCrcBad, T::kCrcNone}) + 10);
        if (c == monitor::ColWhat)
            width = std::max(width, widestContent(cells) + 16);
        widths[c] = width;
        // Sums what all columns gained over their Chinese widths, the bytes column included.
        grown += width - kColumnWidths[c];
    }
    // The bytes are cut short in any case (the whole frame is copied and
    // saved): their column gives the room the others took, so that the CRC
    // and the round trip stay in view.
    widths[monitor::ColBytes] = std::max(kShortestBytesWidth, widths[monitor::ColBytes] - grown);
    for (int c = 0; c < monitor::ColumnCount; ++c)
        m_table->setColumnWidth(c, widths[c]);
}

void BusMonitorWindow::refresh()
{
    if (!m_paused) {
        QScrollBar *bar = m_table->verticalScrollBar();
        // Read before sync(), because added rows push the maximum on and a list that stood at its
        // end would no longer seem to. A reader who has scrolled up is left where they are.
        const bool atEnd = bar->value() >= bar->maximum() - 2;
        if (m_model->sync() && atEnd && m_autoScroll->isChecked())
            m_table->scrollToBottom();
    }
    showCounters();
}

void BusMonitorWindow::showCounters()
{
    const monitor::TrafficCounters &c = m_recorder.counters();
    // Each arg() fills the lowest numbered place left in the text, so the order of the calls has
    // to match the numbering in kCounters.
    m_counters->setText(tk::tr(T::kCounters)
                            .arg(c.sent)
                            .arg(c.received)
                            .arg(c.crcErrors)
                            .arg(c.wrongAddress)
                            .arg(c.mismatches)
                            .arg(c.timeouts)
                            .arg(c.exceptions)
                            .arg(c.notSent)
                            .arg(c.meanRoundTripMs(), 0, 'f', 1)
                            .arg(c.worstRoundTripMs(), 0, 'f', 1));
    m_shown->setText(m_paused ? tk::tr(T::kPaused)
                              : tk::tr(T::kShown).arg(m_model->rowCount()).arg(m_recorder.store().capacity()));
}

void BusMonitorWindow::setPaused(bool paused)
{
    m_paused = paused;
    m_pause->setText(tk::tr(paused ? T::kResume : T::kPause));
    // On resuming, this takes in at once what was recorded during the pause, as far as the store
    // still holds it; on pausing, it only updates the labels.
    refresh();
}

void BusMonitorWindow::clear()
{
    // The store has to be emptied first: rebuild() fills the list again from whatever it finds
    // there.
    m_recorder.clear();
    m_model->rebuild();
    showCounters();
}

void BusMonitorWindow::setFilter(int index)
{
    // For a caller other than the box. The nested call finds the box already at this index and
    // does not recurse again; the filter is then applied a second time with the same result.
    if (m_filter->currentIndex() != index)
        m_filter->setCurrentIndex(index); // comes back here through the signal
    // The box reports -1 when no item is current, which becomes filter 0.
    m_model->setFilter(monitor::MonitorFilter(std::clamp(index, 0, monitor::kFilterCount - 1)));
    m_table->scrollToBottom();
    showCounters();
}

void BusMonitorWindow::copySelection()
{
    QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // The selection model gives no promise of row order, and the copied frames should read in the
    // order of the list.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<std::uint64_t> seqs;
    for (const QModelIndex &index : rows)
        seqs.push_back(m_model->seqAt(index.row()));
    // With nothing selected the clipboard keeps what it had.
    if (!seqs.empty())
        QApplication::clipboard()->setText(monitor::MonitorCsv::clipboardText(m_recorder.store(), seqs));
}

void BusMonitorWindow::chooseCsvFile()
{
    const QString path = QFileDialog::getSaveFileName(this, tk::tr(T::kSaveTitle), QString(), tk::tr(T::kCsvFilter));
    // The path is empty when the dialog was cancelled.
    if (!path.isEmpty())
        saveCsv(path);
}

// The rows go to the file a slice at a time, the window's events handled
// between two slices, so that a full store never holds the window still;
// a large one shows its progress and can be cancelled (the old file stays).
bool BusMonitorWindow::saveCsv(const QString &path)
{
    // Done even while paused, so the file also holds the frames recorded since the pause, and the
    // list shows them from here on.
    m_model->sync();
    // The writer is given a copy of the numbers, so rows that the model adds or removes during the
    // save do not change the list being written.
    monitor::MonitorCsvWriter writer(m_recorder.store(), m_model->seqs(), path);
    FileWriteResult result = writer.open();
    std::unique_ptr<QProgressDialog> progress;
    // Up to 1000 rows are written without a dialog and without handling events; 1001 already get
    // one.
    if (result && writer.total() > kRowsASlice) {
        progress = std::make_unique<QProgressDialog>(tk::tr(T::kSaving).arg(writer.total()), tk::tr(T::kCancel), 0,
                                                     int(writer.total()), this);
        progress->setWindowTitle(tk::tr(T::kSaveTitle));
        progress->setWindowModality(Qt::WindowModal);
        // Saves expected to take less than 300 ms never show the dialog.
        progress->setMinimumDuration(300);
    }
    // The loop leaves result alone, so when writeSome() returns false the outcome is decided by
    // finish() below.
    while (result && writer.writeSome(kRowsASlice)) {
        if (!progress)
            continue;
        progress->setValue(int(writer.done()));
        // Lets the dialog repaint and take the click on Cancel. The refresh timer can fire in here
        // too, so the list may change in the middle of a save.
        QCoreApplication::processEvents();
        if (progress->wasCanceled()) {
            writer.cancel();
            return false;
        }
    }
    if (result)
        result = writer.finish();
    if (!result) {
        // The log takes the untranslated text and cause, the box both in the language shown.
        m_dlg.log().LogLine(txt(T::kSaveFailed).arg(path, result.causeText()));
        QMessageBox::warning(this, tk::tr(T::kSaveTitle), tk::tr(T::kSaveFailed).arg(path, tk::tr(result.causeText())));
        return false;
    }
    m_dlg.log().LogLine(QStringLiteral("已保存 %1 帧到 %2").arg(writer.written()).arg(path));
    return true;
}

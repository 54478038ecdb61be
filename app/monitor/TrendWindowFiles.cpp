// The trend window's zoom, markers, picture export and opened files.

#include "app/monitor/TrendChart.h"
#include "app/monitor/TrendWindow.h"
#include "monitor/TrendCsvReader.h"
#include "monitor/TrendSpan.h"
#include "monitor/TrendTexts.h"
#include "monitor/TrendViewTexts.h"
#include "toolkit/Translation.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

namespace V = TrendViewTexts;

namespace {

// Drops the decimals of a value within 1e-6 of a whole number, so rounding noise in a mean does
// not show: 12.0000001 gives "12", 12.5 gives "12.50".
QString number(double v) { return QString::number(v, 'f', std::abs(v - std::round(v)) < 1e-6 ? 0 : 2); }

// Takes milliseconds since the epoch and gives the time of day in the local time zone.
QString timeText(std::int64_t ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("HH:mm:ss.zzz"));
}

} // namespace

void TrendWindow::addViewControls(QHBoxLayout *tools)
{
    m_resetZoom = new QPushButton(this);
    m_exportPicture = new QPushButton(this);
    m_openFile = new QPushButton(this);
    m_backToLive = new QPushButton(this);
    // Shown by openFile() and hidden again by backToLive().
    m_backToLive->setVisible(false);
    for (QPushButton *b : {m_resetZoom, m_exportPicture, m_openFile, m_backToLive})
        tools->addWidget(b);
}

// Once the chart is there.
void TrendWindow::connectViewControls()
{
    connect(m_resetZoom, &QPushButton::clicked, m_chart, &TrendChart::resetZoom);
    connect(m_exportPicture, &QPushButton::clicked, this, &TrendWindow::choosePicture);
    connect(m_openFile, &QPushButton::clicked, this, &TrendWindow::chooseFile);
    connect(m_backToLive, &QPushButton::clicked, this, &TrendWindow::backToLive);
    // Each click that sets a marker goes through setMarkers(), whose signal refreshes the figures
    // at once, even when no samples come.
    connect(m_chart, &TrendChart::markersChanged, this, &TrendWindow::showMarkers);
}

void TrendWindow::retranslateViewControls()
{
    m_resetZoom->setText(tk::tr(V::kResetZoom));
    m_exportPicture->setText(tk::tr(V::kExportPicture));
    m_openFile->setText(tk::tr(V::kOpenFile));
    m_backToLive->setText(tk::tr(V::kBackToLive));
    // The marker text holds translated words too, so it is built again.
    showMarkers();
}

QString TrendWindow::markerText() const
{
    const std::optional<std::int64_t> a = m_chart->markerA(), b = m_chart->markerB();
    if (!a || !b)
        return tk::tr(V::kMarkersHint);
    // The figures come from the points on the chart: the file's while one is shown, else the live
    // ones.
    const monitor::TrendBuffer &shown = showsFile() ? m_fileBuffer : m_recorder.buffer();
    // B may lie before A, hence the absolute difference: markers 2500 ms apart show as "2.5".
    QStringList lines{tk::tr(V::kBetweenMarkers)
                          .arg(timeText(*a), timeText(*b))
                          .arg(QString::number(std::abs(double(*b - *a)) / 1000, 'f', 1))};
    for (int c : shownChannels()) {
        const monitor::TrendSpan s = monitor::TrendSpan::of(shown, c, *a, *b);
        // A value with no readings between the markers gets no line, as it has no lowest, highest
        // or mean.
        if (s.readings == 0)
            continue;
        // The name is read from the list, so it is the file's own name while a file is shown.
        lines << tk::tr(V::kMarkerStats).arg(m_list->item(c)->text(), number(s.min), number(s.max), number(s.mean));
    }
    return lines.join(QLatin1Char('\n'));
}

void TrendWindow::showMarkers()
{
    if (m_markers)
        m_markers->setText(markerText());
}

bool TrendWindow::savePicture(const QString &path)
{
    // Cleared first, so a picture that is saved also removes the note of an earlier failure.
    m_fileNote.clear();
    // Draws the chart widget as it stands, so the picture has its present size, zoom and markers.
    const bool saved = m_chart->grab().save(path, "PNG");
    if (!saved)
        m_fileNote = tk::tr(V::kCannotWrite).arg(path);
    showStatus();
    return saved;
}

void TrendWindow::choosePicture()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tk::tr(V::kExportPicture), QString(), tk::tr(V::kPictureFilter));
    if (!path.isEmpty())
        savePicture(path);
}

void TrendWindow::chooseFile()
{
    const QString path =
        QFileDialog::getOpenFileName(this, tk::tr(V::kOpenTitle), QString(), tk::tr(TrendTexts::kCsvFilter));
    if (!path.isEmpty())
        openFile(path);
}

bool TrendWindow::openFile(const QString &path)
{
    const monitor::TrendCsvReader::Result read = monitor::TrendCsvReader::read(path, m_fileBuffer);
    if (read.error) {
        // Not waited for: the chart goes on behind the box.
        auto *box = new QMessageBox(QMessageBox::Warning, tk::tr(V::kOpenTitle), *read.error, QMessageBox::Ok, this);
        // open() returns at once and nobody keeps the pointer, so the box deletes itself when
        // closed.
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        return false;
    }
    // Set only after a good read: a name here is what makes showsFile() true, and with it
    // redraw(), markerText() and showStatus() change over.
    m_fileName = QFileInfo(path).fileName();
    const QSignalBlocker block(m_list);
    // Bounded by both counts: spare names in the file are ignored, and rows without one keep their
    // text. m_names is left alone and still holds the live names.
    for (int c = 0; c < read.names.size() && c < m_list->count(); ++c)
        m_list->item(c)->setText(read.names[c]);
    m_chart->setNames(read.names);
    m_chart->setBuffer(m_fileBuffer);
    m_backToLive->setVisible(true);
    showMarkers();
    showStatus();
    return true;
}

void TrendWindow::backToLive()
{
    // Must come before showMarkers() and showStatus(), which ask showsFile() which points to
    // describe.
    m_fileName.clear();
    m_fileBuffer.clear();
    m_chart->setBuffer(m_recorder.buffer());
    m_backToLive->setVisible(false);
    m_names.clear(); // the live names are shown again
    updateNames();
    showMarkers();
    showStatus();
}

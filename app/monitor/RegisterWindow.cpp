/*
 * Shows the register map as a table with one row for each entry of regmap::all() and keeps the
 * values current by polling. The constructor builds the cells once; showTexts() fills those that
 * depend on the language and refresh() the values, on a timer that runs from showEvent() to
 * hideEvent(). m_shown and m_changedAt run parallel to the rows, so a row, its register and both
 * entries share one index. exportMap() writes the map from regmap and takes nothing from the
 * table.
 */
#include "app/monitor/RegisterWindow.h"

#include "files/WholeFile.h"
#include "model/RegisterMap.h"
#include "model/RegisterMapExport.h"
#include "model/SharedState.h"
#include "toolkit/Translation.h"
#include "toolkit/UiServices.h"
#include "window/CKESTRADlg.h"

#include <QBrush>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshMs = 250;
constexpr qint64 kMarkedMs = 3000; // a changed value stays marked this long
const QColor kMarkColour(255, 236, 140);

// The order must match kHeaders; kColumns stands last so that it counts the columns.
enum Column { Address, Block, Name, Hex, Decimal, Meaning, kColumns };

const char *const kHeaders[kColumns] = {"地址", "块", "名称", "十六进制", "十进制", "含义"};

// The value of a register in the images, none while its block has not been
// read; Block3000 holds the file's values while one is shown offline (the
// note says so).
std::optional<int> valueOf(const CKESTRADlg &dlg, SharedState &st, const regmap::Register &r)
{
    // Offline, Block3000 counts as filled even when blockRead() says no; the other blocks still
    // depend on blockRead().
    const bool fileShown = st.offline && r.block == BlockId::Block3000;
    if (!dlg.blockRead(r.block) && !fileShown)
        return std::nullopt;
    const RegisterBlockRow &row = blockRow(r.block);
    // The image begins at the block's start address: in a block starting at 100, address 103 is at
    // index 3.
    return row.deviceImage(st)[std::size_t(r.address - row.start)];
}

QString hexText(int value)
{
    // Pads to four digits, so 10 becomes 0x000A.
    return QStringLiteral("0x") + QString::number(value, 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

QString englishOf(const QString &text)
{
    const QString english = tk::english(text);
    // A null result counts as "no English text", and the source text is used instead.
    return english.isNull() ? text : english;
}

} // namespace

RegisterWindow::RegisterWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    m_note = new QLabel(this);
    m_csv = new QPushButton(this);
    m_json = new QPushButton(this);
    tools->addWidget(m_note, 1);
    tools->addWidget(m_csv);
    tools->addWidget(m_json);
    layout->addLayout(tools);

    const std::vector<regmap::Register> &registers = regmap::all();
    m_table = new QTableWidget(int(registers.size()), kColumns, this);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // The table owns these items. Every cell gets one here because showTexts(), refresh() and
    // rowTexts() use item() without a null check.
    for (int row = 0; row < m_table->rowCount(); ++row)
        for (int column = 0; column < kColumns; ++column)
            m_table->setItem(row, column, new QTableWidgetItem);
    layout->addWidget(m_table);
    m_shown.resize(registers.size());
    m_changedAt.resize(registers.size());

    connect(m_csv, &QPushButton::clicked, this, [this] { askAndExport(QStringLiteral("csv")); });
    connect(m_json, &QPushButton::clicked, this, [this] { askAndExport(QStringLiteral("json")); });
    m_timer.setInterval(kRefreshMs);
    connect(&m_timer, &QTimer::timeout, this, &RegisterWindow::refresh);
    m_clock.start();
    resize(900, 600);
    // Comes after the set-up because it ends in refresh(), which needs the cells, both vectors at
    // full size and the clock running.
    showTexts();
}

void RegisterWindow::showTexts()
{
    setWindowTitle(tk::tr("寄存器"));
    m_csv->setText(tk::tr("导出 CSV…"));
    m_json->setText(tk::tr("导出 JSON…"));
    QStringList headers;
    for (const char *header : kHeaders)
        headers << tk::tr(header);
    m_table->setHorizontalHeaderLabels(headers);
    const std::vector<regmap::Register> &registers = regmap::all();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const regmap::Register &r = registers[std::size_t(row)];
        m_table->item(row, Address)->setText(QStringLiteral("0x") + QString::number(r.address, 16).toUpper());
        m_table->item(row, Block)->setText(regmap::blockName(r.block));
        m_table->item(row, Name)->setText(tk::tr(r.name));
    }
    // The meanings are shown again in the language.
    std::fill(m_shown.begin(), m_shown.end(), std::nullopt);
    // With m_shown emptied this rewrites every row yet marks none as newly changed, since a change
    // needs an old value to compare with. Marks still running live on in m_changedAt.
    refresh();
    // After refresh(), so that the widths fit the values and meanings too.
    m_table->resizeColumnsToContents();
}

void RegisterWindow::refresh()
{
    SharedState &st = m_dlg.state();
    const QString offline = m_dlg.offlineText();
    m_note->setText(offline.isEmpty() ? tk::tr("寄存器的值为最后一次读到的值")
                                      : tk::tr(QStringLiteral("%1（3000 块为文件中的值，不是光栅的）").arg(offline)));
    const qint64 now = m_clock.elapsed();
    const std::vector<regmap::Register> &registers = regmap::all();
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const regmap::Register &r = registers[std::size_t(row)];
        const std::optional<int> value = valueOf(m_dlg, st, r);
        std::optional<int> &shown = m_shown[std::size_t(row)];
        // A change needs a value before and after, so the first reading of a block is not marked.
        if (value && shown && *value != *shown)
            m_changedAt[std::size_t(row)] = now;
        // Rows that kept their value are skipped, which saves formatting and translating them on
        // each tick. Rows without a value are written anyway: none equals none, so without the
        // second test a new row would never get its dashes.
        if (value != shown || !value) {
            m_table->item(row, Hex)->setText(value ? hexText(*value) : QStringLiteral("—"));
            m_table->item(row, Decimal)->setText(value ? QString::number(*value) : QStringLiteral("—"));
            const QString meaning =
                value ? regmap::describe(r, *value, [](const QString &t) { return tk::tr(t); }) : QString();
            m_table->item(row, Meaning)->setText(meaning);
            m_table->item(row, Meaning)->setToolTip(meaning);
            shown = value;
        }
        // Set on every pass, even for an unchanged value, because a mark has to go away by time
        // alone.
        const bool mark = marked(row);
        for (int column : {Hex, Decimal, Meaning})
            m_table->item(row, column)->setBackground(mark ? QBrush(kMarkColour) : QBrush());
    }
}

bool RegisterWindow::marked(int row) const
{
    const std::optional<qint64> &at = m_changedAt[std::size_t(row)];
    // A change at 10000 ms is marked up to 12999 ms; the colour goes with the first refresh after
    // that.
    return at && m_clock.elapsed() - *at < kMarkedMs;
}

QStringList RegisterWindow::rowTexts(int row) const
{
    QStringList texts;
    for (int column = 0; column < kColumns; ++column)
        texts << m_table->item(row, column)->text();
    return texts;
}

bool RegisterWindow::exportMap(const QString &path)
{
    const regmap::Languages languages{englishOf, [](const QString &t) { return tk::tr(t); }};
    // The ending is compared without regard to case: map.CSV becomes CSV, while map.txt or a bare
    // map becomes JSON.
    const QByteArray bytes = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
                                 ? regmap::csvText(languages).toUtf8()
                                 : regmap::json(languages);
    const FileWriteResult result = saveWholeFile(path, bytes);
    if (!result) {
        // Both uses fill %1 and %2 in a single arg() call, so a percent sign in the path is not
        // taken for a placeholder. The log gets the text untranslated, the box gets it translated.
        const QString text = QStringLiteral("无法保存文件：\r\n%1\r\n%2");
        m_dlg.log().LogLine(text.arg(path, result.causeText()));
        QMessageBox::warning(this, tk::tr("寄存器"),
                             tk::tr(text).arg(QDir::toNativeSeparators(path), tk::tr(result.causeText())));
        return false;
    }
    m_dlg.log().LogLine(QStringLiteral("寄存器表已导出到 %1").arg(path));
    return true;
}

void RegisterWindow::askAndExport(const QString &suffix)
{
    // The suffix sets just the suggested name and the filter; the format written follows the path
    // that comes back.
    const QString name = QDir(m_dlg.settingDir()).filePath(QStringLiteral("kestra-registers.") + suffix);
    const QString filter =
        suffix == QLatin1String("csv") ? QStringLiteral("CSV (*.csv)") : QStringLiteral("JSON (*.json)");
    const QString path = m_dlg.ui().askFileName({tk::tr("寄存器"), name, filter, true});
    if (!path.isEmpty())
        exportMap(path);
}

void RegisterWindow::showEvent(QShowEvent *event)
{
    // Brings the table up to date without waiting for the first tick. Values that changed while
    // the window was hidden differ from m_shown, so they are marked now, counted from this moment.
    refresh();
    m_timer.start();
    QWidget::showEvent(event);
}

void RegisterWindow::hideEvent(QHideEvent *event)
{
    // No polling while hidden; m_shown keeps the old values for the comparison at the next show.
    m_timer.stop();
    QWidget::hideEvent(event);
    emit hidden();
}

void RegisterWindow::changeEvent(QEvent *event)
{
    // The cells hold finished strings, so a new language has to be written into them again.
    if (event->type() == QEvent::LanguageChange)
        showTexts();
    QWidget::changeEvent(event);
}

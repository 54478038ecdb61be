/*
 * Runs a line check step by step from a timer and presents what it found. start() creates the
 * check, step() drives it until it reports its end, and finish() turns it into findings, stores
 * them in the session and shows them. m_check exists only while a check runs, and m_findings keeps
 * the last result, which apply() saves for the adapter and retranslate() shows again in a new
 * language.
 */
#include "app/monitor/LineCheckWindow.h"

#include "app/monitor/ReplyHistogram.h"
#include "engine/ConnectFirst.h"
#include "monitor/LineCheckFigures.h"
#include "monitor/LineCheckTexts.h"
#include "session/LineCheck.h"
#include "toolkit/Translation.h"
#include "window/CKESTRADlg.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace T = LineCheckTexts;

namespace {

constexpr int kStepMs = 20;

} // namespace

LineCheckWindow::LineCheckWindow(CKESTRADlg &dlg, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_dlg(dlg)
{
    auto *layout = new QVBoxLayout(this);
    auto *tools = new QHBoxLayout;
    m_start = new QPushButton(this);
    m_apply = new QPushButton(this);
    // Stays off until showFindings() has a check with at least one answered exchange.
    m_apply->setEnabled(false);
    m_progress = new QProgressBar(this);
    // The bar counts milliseconds and the check's duration is in microseconds: 10 000 000 would
    // give a range of 10 000.
    m_progress->setRange(0, int(LineCheck::kDefaultDurationUs / 1000));
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    tools->addWidget(m_start);
    tools->addWidget(m_progress, 1);
    tools->addWidget(m_apply);
    layout->addLayout(tools);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto *middle = new QHBoxLayout;
    m_figures = new QTableWidget(0, 2, this);
    m_figures->horizontalHeader()->setVisible(false);
    m_figures->verticalHeader()->setVisible(false);
    m_figures->horizontalHeader()->setStretchLastSection(true);
    m_figures->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_figures->setSelectionMode(QAbstractItemView::NoSelection);
    m_figures->setWordWrap(true);
    middle->addWidget(m_figures, 3);
    m_histogram = new ReplyHistogram(this);
    middle->addWidget(m_histogram, 2);
    layout->addLayout(middle, 1);

    m_adviceLabel = new QLabel(this);
    layout->addWidget(m_adviceLabel);
    m_advice = new QTextEdit(this);
    m_advice->setReadOnly(true);
    layout->addWidget(m_advice, 1);

    connect(m_start, &QPushButton::clicked, this, [this] { start(); });
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    m_stepTimer.setInterval(kStepMs);
    connect(&m_stepTimer, &QTimer::timeout, this, &LineCheckWindow::step);
    resize(900, 560);
    retranslate();
}

// Defined here, where LineCheck is a complete type; the header only declares it, and the
// unique_ptr needs the whole type to delete it.
LineCheckWindow::~LineCheckWindow() = default;

void LineCheckWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void LineCheckWindow::retranslate()
{
    setWindowTitle(tk::tr(T::kTitle));
    m_start->setText(tk::tr(T::kStart));
    m_apply->setText(tk::tr(T::kApply));
    m_adviceLabel->setText(tk::tr(T::kAdvice));
    m_histogram->setCaption(tk::tr(T::kHistogram));
    // Figures and advice are built as finished texts, so a new language means building them again
    // from the findings. The introduction is left out during a first check, where it would replace
    // the running message.
    if (m_findings)
        showFindings(*m_findings);
    else if (!m_check)
        m_status->setText(tk::tr(T::kIntro));
}

bool LineCheckWindow::start()
{
    // The button is disabled during a check, but start() can also be called directly.
    if (m_check)
        return false;
    m_dlg.log().LogLine(QStringLiteral("点击【线路诊断】—开始"));
    if (engine::refuseUnconnected(m_dlg.state(), m_dlg.ui(), tk::tr(T::kTitle)))
        return false;
    // Held locally until it has started, so that after a refusal running() is still false and the
    // buttons are unchanged.
    auto check = std::make_unique<LineCheck>(m_dlg.session());
    if (!check->start())
        return false;
    m_check = std::move(check);
    m_dlg.userActedElsewhere(); // the engine ticks for the reads
    m_start->setEnabled(false);
    m_apply->setEnabled(false);
    m_progress->setValue(0);
    m_status->setText(tk::tr(T::kRunning));
    m_elapsed.start();
    m_stepTimer.start();
    return true;
}

void LineCheckWindow::step()
{
    // A check that outlasts the default duration leaves the bar full instead of passing its range.
    m_progress->setValue(std::min<int>(int(m_elapsed.elapsed()), m_progress->maximum()));
    if (!m_check)
        return;
    if (m_check->step())
        finish();
    else
        m_dlg.userActedElsewhere(); // a read just started needs the engine's ticks again
}

void LineCheckWindow::finish()
{
    m_stepTimer.stop();
    // Has to come before the reset, since the findings are drawn from the check itself.
    const LineCheckFindings findings = findingsOf(*m_check, m_dlg.session());
    // From here running() is false and start() accepts a new check, whose result will replace
    // these findings.
    m_check.reset();
    m_dlg.session().lastLineCheck = findings;
    m_progress->setValue(m_progress->maximum());
    m_start->setEnabled(true);
    showFindings(findings);
    const modbus::LineReport &r = findings.report;
    m_dlg.log().LogLine(
        QStringLiteral("线路诊断完成：%1 次通讯，%2 次有回复，回复时间中值 %3 ms，转换器延迟 %4，"
                       "回波 %5，错误 %6；推荐 %7，搜索等待 %8 ms")
            .arg(r.exchanges)
            .arg(r.answered)
            .arg(r.replyMedianMs ? QString::number(*r.replyMedianMs, 'f', 1) : QStringLiteral("-"))
            .arg(r.adapterLatencyMs ? QString::number(*r.adapterLatencyMs, 'f', 1) + QStringLiteral(" ms")
                                    : QStringLiteral("无"))
            .arg(r.echo ? QStringLiteral("有") : QStringLiteral("无"))
            .arg(r.errors.total())
            .arg(findings.recommended.fastPace ? QStringLiteral("快速节奏") : QStringLiteral("标准节奏"))
            .arg(findings.recommended.probeWindowMs));
}

void LineCheckWindow::showFindings(const LineCheckFindings &findings)
{
    // From retranslate() the argument is the content of m_findings itself, and this assigns it to
    // itself.
    m_findings = findings;
    const auto rows = lineCheckFigures(findings.report, findings.recommended, findings.baudRate);
    m_figures->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        // The table owns its items and deletes the one a cell held before, so repeated calls leave
        // nothing behind.
        m_figures->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        m_figures->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    m_figures->resizeColumnToContents(0);
    m_figures->resizeRowsToContents();
    m_histogram->setTimes(findings.report.replyTimesMs);
    // The blank line between paragraphs is also where shownAdvice() splits them, so the two
    // separators must stay the same.
    m_advice->setPlainText(lineCheckAdvice(findings.report, findings.recommended, findings.context).join(u"\n\n"));
    m_status->setText(tk::tr(T::kDone).arg(findings.report.exchanges));
    // Without a single reply there is no measurement to base a recommendation on; apply() tests
    // the same condition for callers that do not use the button.
    m_apply->setEnabled(findings.report.answered > 0);
}

bool LineCheckWindow::apply()
{
    m_dlg.log().LogLine(QStringLiteral("点击【线路诊断】—应用建议"));
    if (!m_findings || m_findings->report.answered == 0)
        return false;
    const auto tuning = keepRecommendation(m_dlg.session(), m_findings->recommended);
    // Nothing was kept, so the status line still shows the result of the check.
    if (!tuning)
        return false;
    // The messages are made from the tuning that keepRecommendation() returned, not from the
    // recommendation passed in.
    const QString pace = tk::tr(tuning->fastPace ? T::kFastPace : T::kStandardPace);
    m_dlg.log().LogLine(QStringLiteral("线路诊断：已为转换器 %1 保存%2，搜索等待 %3 ms")
                            .arg(m_dlg.session().adapterKey(),
                                 tuning->fastPace ? QStringLiteral("快速节奏") : QStringLiteral("标准节奏"))
                            .arg(tuning->probeWindowMs));
    m_status->setText(tk::tr(T::kApplied).arg(m_dlg.session().adapterKey(), pace).arg(tuning->probeWindowMs));
    return true;
}

QStringList LineCheckWindow::shownFigures() const
{
    QStringList shown;
    // showFindings() fills both cells of every row, so item() is not null here; before the first
    // check there are no rows and the list is empty.
    for (int i = 0; i < m_figures->rowCount(); ++i)
        shown << m_figures->item(i, 0)->text() + QStringLiteral(": ") + m_figures->item(i, 1)->text();
    return shown;
}

QStringList LineCheckWindow::shownAdvice() const
{
    return m_advice->toPlainText().split(QStringLiteral("\n\n"), Qt::SkipEmptyParts);
}

// Closed while it runs, the check ends with the reads it has.
void LineCheckWindow::closeEvent(QCloseEvent *event)
{
    // The step timer is not stopped here, so as long as the window object lives a running check is
    // still stepped and finish() fills the hidden window.
    QWidget::closeEvent(event);
    emit hidden();
}

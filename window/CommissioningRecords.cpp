/*
 * Carries out the report and comparison commands in two halves, with a complete read of the
 * curtain between them. The first half refuses or asks for a file, starts the read and notes in
 * m_waiting and m_path what is to follow. The second half begins in operationEnded, which the
 * window calls when an operation ends, and either writes the report or shows the comparison from
 * the shared state just read. Both halves run on the window's thread of control and may open
 * boxes, so m_waiting is cleared before the second half acts.
 */
#include "window/CommissioningRecords.h"

#include "engine/ConnectFirst.h"
#include "paramfile/ParameterIni.h"
#include "report/ComparisonFormat.h"
#include "report/ConfigurationReport.h"
#include "report/ParameterComparison.h"
#include "report/RecordLines.h"
#include "setting/SaveFailureReport.h"
#include "window/CKESTRADlg.h"

#include <QDir>

#include <utility>

namespace {

const QString kReportClicked = QStringLiteral("点击【文件—生成报告】");
const QString kCompareClicked = QStringLiteral("点击【文件—比较参数】");
const QString kReportCaption = QStringLiteral("生成报告");
const QString kCompareCaption = QStringLiteral("比较参数");
const QString kReportFilter = QStringLiteral("PDF 文件 (*.pdf)");
const QString kParameterFilter = QStringLiteral("参数文件 (*.ini);;所有文件 (*)");
const QString kReportName = QStringLiteral("光栅配置报告-%1.pdf");
const QString kReportNotMade = QStringLiteral("读取所有参数未完成，未生成报告");
const QString kNotCompared = QStringLiteral("读取所有参数未完成，未比较参数");
const QString kComparedWith = QStringLiteral("比较文件：%1");
// The line's own words for a command that must wait for another.
const QString kLineBusy = QStringLiteral("正在%1……\r\n请等待其结束后再试");
const QString kLineBusyLog = QStringLiteral("正在%1，请等待其结束后再试");
const QString kLineBusyCaption = QStringLiteral("通讯忙");

} // namespace

// Building the object does not connect it to the menu: commands and endings arrive once it is
// given to the window's setExtension. The window is held by reference and must outlive it.
CommissioningRecords::CommissioningRecords(CKESTRADlg &dlg, ReportWriter writer)
    : m_dlg(dlg)
    , m_writer(std::move(writer))
{
}

// True means the command belongs here, even if it was then refused or cancelled.
bool CommissioningRecords::onMenu(int command)
{
    if (command == ID_REPORT)
        onReport();
    else if (command == ID_COMPARE_PARAMETERS)
        onCompare();
    else
        return false;
    return true;
}

bool CommissioningRecords::refuseUnconnected() { return engine::refuseUnconnected(m_dlg.state(), m_dlg.ui()); }

void CommissioningRecords::onReport()
{
    m_dlg.log().LogLine(kReportClicked);
    // The first refusal that applies ends the command, so the user sees one box at most and is not
    // asked for a file in vain.
    if (refuseUnconnected() || refuseWhileReading())
        return;
    // The time runs down to the second and has no colons, which Windows does not allow in file
    // names.
    const QString name = kReportName.arg(clock().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    const QString path =
        m_dlg.ui().askFileName({kReportCaption, QDir(m_dlg.settingDir()).filePath(name), kReportFilter, true});
    // An empty path means the question was cancelled: no read is started and nothing is left
    // waiting.
    if (!path.isEmpty())
        readAllThen(Waiting::Report, path);
}

void CommissioningRecords::onCompare()
{
    m_dlg.log().LogLine(kCompareClicked);
    if (refuseUnconnected() || refuseWhileReading())
        return;
    const QString path =
        m_dlg.ui().askFileName({kCompareCaption, m_dlg.parameterFile().path(), kParameterFilter, false});
    if (!path.isEmpty())
        readAllThen(Waiting::Comparison, path);
}

// A read already running (another command's, or the user's own) is not
// started again: the command is refused as the line refuses one, before it
// asks for a file, and the running read keeps what waits for it.
bool CommissioningRecords::refuseWhileReading()
{
    if (!m_dlg.state().busyReadAll)
        return false;
    const QString name = QString::fromUtf8(engine::Operations::row(engine::Op::ReadAll).name);
    // The log gets a text of its own because the box's text contains a line break.
    m_dlg.log().LogLine(kLineBusyLog.arg(name));
    m_dlg.ui().messageBox(kLineBusy.arg(name), kLineBusyCaption, tk::Icon::Warning, tk::Buttons::Ok);
    return true;
}

// The read is the menu's own 读取所有参数, with its refusals and boxes; what
// waits for it is dropped when it does not start.
void CommissioningRecords::readAllThen(Waiting next, const QString &path)
{
    m_dlg.engine().onReadAll();
    // onReadAll returns nothing, so the busy flag tells whether the read began. Noting the
    // follow-up after a refused read would make the user's next read-all write a report nobody
    // asked for then.
    if (!m_dlg.state().busyReadAll)
        return;
    m_waiting = next;
    m_path = path;
}

void CommissioningRecords::operationEnded(const engine::OperationOutcome &outcome)
{
    // The user's own read-all also ends here, with nothing waiting, and is passed over.
    if (outcome.op != engine::Op::ReadAll || m_waiting == Waiting::Nothing)
        return;
    // Taken and cleared in one step: the boxes below let the ticks go on, and another read ending
    // meanwhile must not start the same work twice.
    const Waiting waiting = std::exchange(m_waiting, Waiting::Nothing);
    // Any ending but completion drops the request with only a log line, since the state may then
    // mix fresh and older blocks.
    if (outcome.ending != engine::Ending::Completed) {
        m_dlg.log().LogLine(waiting == Waiting::Report ? kReportNotMade : kNotCompared);
        return;
    }
    if (waiting == Waiting::Report)
        writeReport();
    else
        showComparison();
}

void CommissioningRecords::writeReport()
{
    // The clock is asked again after the read, so the time in the report can be later than the one
    // in the file name offered.
    ConfigurationReport report = ConfigurationReport::build(m_dlg.state(), m_dlg.panel().reportLine(), clock());
    // The line check is optional: when the session holds none, the report is built without it.
    if (const auto &check = m_dlg.session().lastLineCheck)
        report.addLineCheck(check->report, check->recommended, check->context, check->baudRate);
    m_dlg.statusLine().setActivity(QStringLiteral("正在生成报告"));
    const FileWriteResult result = m_writer(report, m_path);
    // On failure the status text is replaced, so that it does not go on saying the report is being
    // made, and the success line is neither logged nor shown.
    if (!result) {
        m_dlg.statusLine().setActivity(QStringLiteral("报告未能保存"));
        reportSaveFailure(m_dlg.ui(), m_dlg.log(), result);
        return;
    }
    const QString text = RecordLines::reportWritten(m_path);
    m_dlg.statusLine().setActivity(text);
    m_dlg.log().LogLine(text);
    m_dlg.ui().messageBox(text, kReportCaption, tk::Icon::Information, tk::Buttons::Ok);
}

// A file from a curtain with another beam count is refused as the import
// refuses it, with the same box.
void CommissioningRecords::showComparison()
{
    const ParameterComparison comparison = ParameterComparison::compare(m_dlg.state(), ParameterIni(m_path));
    // For display only, for example C:/a/b.ini shown as C:\a\b.ini on Windows; the file itself is
    // opened through m_path.
    const QString file = QDir::toNativeSeparators(m_path);
    m_dlg.log().LogLine(RecordLines::compared(m_path, comparison));
    // The comparison is logged before this test, so a mismatch leaves its line in the log too, but
    // no table is shown.
    if (!comparison.beamCountsMatch()) {
        m_dlg.ui().messageBox(ParameterComparison::mismatchText(), ParameterComparison::mismatchCaption(),
                              tk::Icon::Error, tk::Buttons::Ok);
        return;
    }
    // Three lines go above the table: the file, the beam counts and the summary.
    const QString text = QStringList{kComparedWith.arg(file), ComparisonFormat::beamCountLine(comparison),
                                     ComparisonFormat::summary(comparison)}
                             .join(QStringLiteral("\r\n"));
    m_dlg.ui().showTable(kCompareCaption, text, ComparisonFormat::header(), ComparisonFormat::rows(comparison));
}

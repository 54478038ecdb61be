#pragma once

#include "pages/WindowExtension.h"
#include "report/ReportWriter.h"

#include <QDateTime>
#include <QString>

#include <functional>

class CKESTRADlg;
struct ParameterComparison;

// Menu "生成报告" and "比较参数": the records of a commissioning. Both read
// everything from the curtain first, so that the report and the comparison
// speak of the curtain as it is now, then act when that read has completed:
// the report goes into a PDF file the user names, the comparison with a
// parameter file the user picks is shown as a table.
class CommissioningRecords : public WindowExtension {
public:
    CommissioningRecords(CKESTRADlg &dlg, ReportWriter writer);

    bool onMenu(int command) override;
    void operationEnded(const engine::OperationOutcome &outcome) override;

    // The clock of the report's time and of the file name offered.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };

private:
    enum class Waiting { Nothing, Report, Comparison };

    void onReport();
    void onCompare();
    bool refuseUnconnected();
    bool refuseWhileReading();
    void readAllThen(Waiting next, const QString &path);
    void writeReport();
    void showComparison();

    CKESTRADlg &m_dlg;
    ReportWriter m_writer;
    Waiting m_waiting = Waiting::Nothing;
    QString m_path;
};

#pragma once

#include "session/LineCheckFindings.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class CKESTRADlg;
class LineCheck;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTextEdit;
class ReplyHistogram;

// 视图 → 线路诊断: runs the line check on the connected curtain (about ten
// seconds, reading only), then shows its figures, a histogram of the reply
// times and the advice; Apply keeps the pace and the probe window for the
// adapter in use.
class LineCheckWindow : public QWidget {
    Q_OBJECT
public:
    explicit LineCheckWindow(CKESTRADlg &dlg, QWidget *parent = nullptr);
    ~LineCheckWindow() override;

    // Starts the check; false (said in a box) when the curtain is not
    // connected or another operation holds the line.
    bool start();
    bool running() const { return m_check != nullptr; }
    // Keeps the last check's recommendation for the adapter.
    bool apply();
    const std::optional<LineCheckFindings> &findings() const { return m_findings; }
    // The texts shown, for a script and the tests.
    QStringList shownFigures() const;
    QStringList shownAdvice() const;
    // Shows a check's findings as if it had just ended.
    void showFindings(const LineCheckFindings &findings);
    // After every engine tick while the check runs (a timer calls it): the
    // next read, or the findings once the check is over.
    void step();

signals:
    void hidden();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslate();
    void finish();

    CKESTRADlg &m_dlg;
    std::unique_ptr<LineCheck> m_check;
    std::optional<LineCheckFindings> m_findings;
    QPushButton *m_start = nullptr;
    QPushButton *m_apply = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_adviceLabel = nullptr;
    QTableWidget *m_figures = nullptr;
    ReplyHistogram *m_histogram = nullptr;
    QTextEdit *m_advice = nullptr;
    QTimer m_stepTimer;
    QElapsedTimer m_elapsed;
};

#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class CKESTRADlg;
class QLabel;
class QPushButton;
class QTableWidget;

// 视图 → 寄存器: every register of the seven blocks as last read (address,
// block, name, the value in hex and decimal, what it means in the language
// shown), a value that has just changed marked; read-only. A block no
// operation has read shows no value. Exports the register map as CSV or
// JSON, the bytes kestra-cli registers prints.
class RegisterWindow : public QWidget {
    Q_OBJECT
public:
    explicit RegisterWindow(CKESTRADlg &dlg, QWidget *parent = nullptr);

    // Shows the images as they stand (a timer calls it while the window is
    // shown).
    void refresh();
    // The texts of one row, as shown, for a script and the tests.
    QStringList rowTexts(int row) const;
    // Whether a row's value is marked as just changed.
    bool marked(int row) const;
    // Writes the register map to `path`: CSV when it ends in .csv, else
    // JSON. False (said in a box and the log) when it cannot be written.
    bool exportMap(const QString &path);

signals:
    void hidden();

protected:
    void hideEvent(QHideEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showTexts();
    void askAndExport(const QString &suffix);

    CKESTRADlg &m_dlg;
    QLabel *m_note = nullptr;
    QTableWidget *m_table = nullptr;
    QPushButton *m_csv = nullptr;
    QPushButton *m_json = nullptr;
    QTimer m_timer;
    QElapsedTimer m_clock;
    std::vector<std::optional<int>> m_shown;        // the value each row shows, none before its block was read
    std::vector<std::optional<qint64>> m_changedAt; // when it last changed (m_clock's ms)
};

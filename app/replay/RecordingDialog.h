#pragma once

#include "record/RecordingWriter.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// Where a recording goes and where it ends: the file, the largest size and
// the longest time.
class RecordingDialog : public QDialog {
    Q_OBJECT
public:
    RecordingDialog(const QString &suggestedPath, QWidget *parent = nullptr);

    QString path() const;
    record::RecordingWriter::Limits limits() const;

private:
    void browse();

    QLineEdit *m_path;
    QSpinBox *m_maxMegabytes;
    QSpinBox *m_maxMinutes;
};

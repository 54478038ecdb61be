/*
 * Asks where a recording goes and when it ends, and hands the answers back as plain values. The
 * constructor builds the form; path() and limits() read the widgets at the moment of the call, so
 * the caller asks them after exec() and before the dialog is destroyed. No file is opened or
 * tested here.
 */
#include "app/replay/RecordingDialog.h"

#include "toolkit/Translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

RecordingDialog::RecordingDialog(const QString &suggestedPath, QWidget *parent)
    : QDialog(parent)
    , m_path(new QLineEdit(suggestedPath, this))
    , m_maxMegabytes(new QSpinBox(this))
    , m_maxMinutes(new QSpinBox(this))
{
    setWindowTitle(tk::tr("开始录像"));
    auto *browse = new QPushButton(tk::tr("浏览…"), this);
    connect(browse, &QPushButton::clicked, this, &RecordingDialog::browse);
    auto *file = new QHBoxLayout;
    file->addWidget(m_path, 1);
    file->addWidget(browse);
    m_path->setMinimumWidth(360);

    m_maxMegabytes->setRange(1, 4096);
    m_maxMegabytes->setValue(int(record::RecordingWriter::kDefaultMaxBytes / (1024 * 1024)));
    m_maxMegabytes->setSuffix(QStringLiteral(" MB"));
    // The lowest value, 0, is shown as the special text for no limit; the highest is a week, 10080
    // minutes.
    m_maxMinutes->setRange(0, 7 * 24 * 60);
    m_maxMinutes->setValue(0);
    m_maxMinutes->setSpecialValueText(tk::tr("不限"));
    m_maxMinutes->setSuffix(tk::tr(" 分钟"));

    auto *form = new QFormLayout(this);
    form->addRow(tk::tr("文件"), file);
    form->addRow(tk::tr("大小上限"), m_maxMegabytes);
    form->addRow(tk::tr("时长上限"), m_maxMinutes);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QString RecordingDialog::path() const { return m_path->text().trimmed(); }

record::RecordingWriter::Limits RecordingDialog::limits() const
{
    record::RecordingWriter::Limits limits;
    // Widened to 64 bits before multiplying: 4096 MB are 4294967296 bytes, more than a 32-bit int
    // holds.
    limits.maxBytes = std::int64_t(m_maxMegabytes->value()) * 1024 * 1024;
    limits.maxDurationMs = std::int64_t(m_maxMinutes->value()) * 60 * 1000;
    return limits;
}

void RecordingDialog::browse()
{
    const QString chosen =
        QFileDialog::getSaveFileName(this, tk::tr("开始录像"), path(), tk::tr("KESTRA录像 (*.krec)"));
    // A cancelled file dialog returns an empty string; the path typed before then stays.
    if (!chosen.isEmpty())
        m_path->setText(chosen);
}

/*
 * Carries out the program's requests for message boxes, modal dialogs, file questions, tables and
 * opening files with Qt windows parented to the main window. Each modal window is a local object
 * run by exec(), so the caller waits for the answer and the window with its child widgets is gone
 * on return. A toolkit dialog's outcome lives in the dialog itself: its handlers set the end
 * result, the host window closes once it sees one, and the caller gets that value. Captions and
 * texts pass through the translation first; file paths do not.
 */
#include "toolkit/qt/QtUi.h"

#include "toolkit/Dialog.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/QtDialogView.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace tk {

namespace {

// A text of the program as it is shown: in the chosen language, with LF
// line breaks.
QString shown(const QString &text) { return tk::tr(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

QMessageBox::Icon toQt(Icon icon)
{
    switch (icon) {
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Error: return QMessageBox::Critical;
    case Icon::Information: return QMessageBox::Information;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A QDialog around a dialog view: Esc and the close box go to the dialog's
// onCancel, and the dialog's endDialog ends the run.
class ModalHost : public QDialog {
public:
    ModalHost(Dialog &dialog, QWidget *parent)
        : QDialog(parent)
        , m_dialog(dialog)
    {
        setWindowTitle(shown(QString::fromUtf8(dialog.tmpl().caption)));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QtDialogView(dialog, this);
        m_view->setFixedSize(m_view->dialogSize());
        layout->addWidget(m_view);
        setFixedSize(m_view->dialogSize());
        // The signal also comes for mere visibility changes, so the window closes only when an end
        // result is set.
        connect(m_view, &QtDialogView::dialogChanged, this, [this] {
            if (m_dialog.endResult())
                done(*m_dialog.endResult());
        });
    }

    // Enter: the dialog's default button.
    void accept() override
    {
        // A dialog without an IDOK control has no handler to ask and ends with IDOK at once.
        // Otherwise its handler decides: if it sets no end result, the window stays open.
        if (m_dialog.findCtl(IDOK))
            m_dialog.userClick(IDOK);
        else
            m_dialog.endDialog(IDOK);
        if (m_dialog.endResult())
            done(*m_dialog.endResult());
    }

    // QDialog::reject() is not called, so a dialog whose cancel handler sets no end result stays
    // on screen.
    void reject() override
    {
        m_dialog.userCancel();
        if (m_dialog.endResult())
            done(*m_dialog.endResult());
    }

private:
    Dialog &m_dialog;
    QtDialogView *m_view = nullptr;
};

} // namespace

int QtUi::messageBox(const QString &text, const QString &caption, Icon icon, Buttons buttons)
{
    QMessageBox box(toQt(icon), shown(caption), shown(text),
                    buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, m_main);
    box.setDefaultButton(QMessageBox::Ok);
    // Esc counts as Cancel when that button is there; with OK alone it counts as OK, so the answer
    // is then IDOK.
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

int QtUi::runModal(Dialog &dialog)
{
    // A result left from an earlier run would close the window at its first change. The handler
    // runs before the host exists, so the view's first sync already shows the values it sets.
    dialog.resetEndResult();
    dialog.onInitDialog();
    ModalHost host(dialog, m_main);
    host.exec();
    return dialog.endResult().value_or(IDCANCEL);
}

// The path is taken as a local file name, not parsed as a URL, so a '#' or '%' in it stays part of
// the name.
bool QtUi::shellOpen(const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

QString QtUi::askFileName(const FileQuestion &question)
{
    QFileDialog dialog(m_main, shown(question.caption), question.suggestedPath, shown(question.filter));
    dialog.setAcceptMode(question.forWriting ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(question.forWriting ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without an extension gets the suggested one: with "report.txt" suggested,
    // "march" becomes "march.txt".
    if (question.forWriting)
        dialog.setDefaultSuffix(QFileInfo(question.suggestedPath).suffix());
    dialog.selectFile(question.suggestedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void QtUi::showTable(const QString &caption, const QString &text, const QStringList &header,
                     const QList<QStringList> &rows)
{
    QDialog dialog(m_main);
    dialog.setWindowTitle(shown(caption));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(shown(text), &dialog);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    if (!rows.isEmpty()) {
        auto *table = new QTableWidget(int(rows.size()), int(header.size()), &dialog);
        QStringList shownHeader;
        for (const QString &title : header)
            shownHeader << shown(title);
        table->setHorizontalHeaderLabels(shownHeader);
        table->verticalHeader()->setVisible(false);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The header sets the column count: with three titles, a row of five texts shows its first
        // three, and a row of two leaves the last cell empty.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows[r].size() && c < header.size(); ++c)
                table->setItem(r, c, new QTableWidgetItem(shown(rows[r][c])));
        // Must come before the width is summed, since length() adds up the columns as they are
        // now.
        table->resizeColumnsToContents();
        // As wide as its columns, so that no column stretches into emptiness.
        const int width = table->horizontalHeader()->length() + table->verticalScrollBar()->sizeHint().width() +
                          2 * table->frameWidth();
        table->setMinimumSize(std::max(width, 480), 240);
        layout->addWidget(table);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Enter closes it too, as it closes a message box.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}

void QtUi::closeMainWindow()
{
    if (m_main)
        m_main->close();
}

} // namespace tk

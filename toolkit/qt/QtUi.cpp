#include "toolkit/qt/QtUi.h"

#include "toolkit/Dialog.h"
#include "toolkit/qt/QtDialogView.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QUrl>
#include <QVBoxLayout>

namespace tk {

namespace {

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
// OnCancel, and the dialog's endDialog ends the run.
class ModalHost : public QDialog {
public:
    ModalHost(Dialog &dialog, QWidget *parent)
        : QDialog(parent)
        , m_dialog(dialog)
    {
        setWindowTitle(QString::fromUtf8(dialog.tmpl().caption));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new QtDialogView(dialog, this);
        m_view->setFixedSize(m_view->dialogSize());
        layout->addWidget(m_view);
        setFixedSize(m_view->dialogSize());
        connect(m_view, &QtDialogView::dialogChanged, this, [this] {
            if (m_dialog.endResult())
                done(*m_dialog.endResult());
        });
    }

    // Enter: the dialog's default button.
    void accept() override
    {
        if (m_dialog.findCtl(IDOK))
            m_dialog.userClick(IDOK);
        else
            m_dialog.endDialog(IDOK);
        if (m_dialog.endResult())
            done(*m_dialog.endResult());
    }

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
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(toQt(icon), caption, shown,
                    buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, m_main);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok ? IDOK : IDCANCEL;
}

int QtUi::runModal(Dialog &dialog)
{
    dialog.resetEndResult();
    dialog.OnInitDialog();
    ModalHost host(dialog, m_main);
    host.exec();
    return dialog.endResult().value_or(IDCANCEL);
}

bool QtUi::shellOpen(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUi::closeMainWindow()
{
    if (m_main)
        m_main->close();
}

} // namespace tk

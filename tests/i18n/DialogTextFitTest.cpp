/*
 * Measures the text of each control against the room its widget has, once per language. One
 * function judges a single widget and returns the reason it does not fit, or an empty text; a
 * second applies it to a whole view and adds the place. The tests bring the window into different
 * states, gather these reasons in a list and check only at the end that it is empty, so one run
 * reports every misfit. The language is set before the window is built, and the pictures saved on
 * the way have no part in the verdict.
 */
#include "../app/serial_fakes.h"
#include "app/gui/MainWindowView.h"
#include "pages/measurement/MeasurementIds.h"
#include "paramfile/LoadParameter.h"
#include "support/OffscreenApplication.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/COwnerdrawTabCtrl.h"
#include "toolkit/qt/FontResolver.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"
#include "window/CAboutDlg.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

// Every dialog, rendered in Chinese and in English under the offscreen
// platform: each control's text fits the room its template gives it, with
// the dialog's own font. Controls never move; an English text that would be
// cut off gets a shorter wording in the translation file.
namespace {

// The program's own font, as its main() sets it.
QApplication &app()
{
    // Initialised on the first call only, so the font is set once, after the application exists.
    // The lambda returns std::ref because a plain return would try to copy the QApplication, which
    // cannot be copied.
    static QApplication &instance = [] {
        QApplication &app = offscreenApplication();
        QApplication::setFont(tk::resolveFont(QStringLiteral("MS Shell Dlg"), 9));
        return std::ref(app);
    }();
    return instance;
}

// The parameter is a copy, so the widget's text stays untouched; without line breaks each report
// keeps to one line.
QString singleLine(QString text) { return text.replace(QLatin1Char('\n'), QLatin1Char(' ')); }

// Why the text of one widget does not fit, or an empty text when it does.
QString overflow(QWidget *w)
{
    // The advance counts the spacing after the last letter, which is never
    // drawn: one pixel of it may go past the edge.
    constexpr int kSlack = 1;
    // Gives the reason, or an empty text within the slack: in a room of 100 px a need of 101
    // passes and 102 is reported.
    auto tooWide = [&](const QString &text, int need, int room) {
        return need > room + kSlack
                   ? QStringLiteral("\"%1\" needs %2 px, has %3").arg(singleLine(text)).arg(need).arg(room)
                   : QString();
    };
    const QFontMetrics fm(w->font());
    // Asks whether the widget would show if its parent did. Controls of a page not brought up are
    // therefore still measured, and only those hidden themselves, or already outside their
    // parent's shown set, are passed over.
    if (!w->isVisibleTo(w->parentWidget()))
        return QString();
    // The kinds are tried in turn; a widget that matches none of them falls through to the end and
    // counts as fitting.
    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (label->text().isEmpty())
            return QString();
        const QRect room = label->contentsRect();
        if (!label->wordWrap()) {
            // The rectangle is placed in the room by the label's alignment but not cut to it, so
            // it can be wider than the room and its top tells where the line is drawn.
            const QRect line = fm.boundingRect(room, int(label->alignment()), label->text());
            if (QString why = tooWide(label->text(), line.width(), room.width()); !why.isEmpty())
                return why;
            // The letters' ink, where the alignment puts the line: a label
            // lower than the font's line must still show every letter whole
            // (a label clips its text to the room inside its margins).
            const QRect shown = room & label->rect();
            const int baseline = line.top() + fm.ascent();
            // The tight rectangle is measured from a baseline at 0, with letters reaching into
            // negative y. With the line's top at 2 and an ascent of 10 the baseline is 12, so a
            // letter whose top is -8 starts at y 4.
            const QRect ink = fm.tightBoundingRect(label->text()).translated(0, baseline);
            if (ink.top() < shown.top() - kSlack || ink.bottom() > shown.bottom() + kSlack)
                return QStringLiteral("\"%1\" is drawn from y %2 to %3, has %4 to %5")
                    .arg(singleLine(label->text()))
                    .arg(ink.top())
                    .arg(ink.bottom())
                    .arg(shown.top())
                    .arg(shown.bottom());
            return QString();
        }
        // The room's width guides the wrapping, but the result may outgrow it: in width when a
        // single word is longer than a line, in height when there are too many lines.
        const QRect need = fm.boundingRect(room, Qt::TextWordWrap | int(label->alignment()), label->text());
        if (need.width() > room.width())
            return tooWide(label->text(), need.width(), room.width());
        if (need.height() > room.height())
            return QStringLiteral("\"%1\" needs %2 px high, has %3")
                .arg(singleLine(label->text()))
                .arg(need.height())
                .arg(room.height());
    } else if (auto *button = qobject_cast<QPushButton *>(w)) {
        const int margin = 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        // The margin was doubled above and is halved here, so the style's metric counts once for
        // both sides together: a text of 50 px with a metric of 6 needs 56.
        return tooWide(button->text(), fm.horizontalAdvance(button->text()) + margin / 2, button->width());
    } else if (auto *check = qobject_cast<QCheckBox *>(w)) {
        // The box and its gap take room from the text: 13 and 6 px beside a text of 80 need 99.
        const int box = check->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, check) +
                        check->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, check);
        return tooWide(check->text(), box + fm.horizontalAdvance(check->text()), check->width());
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        return tooWide(group->title(), fm.horizontalAdvance(group->title()) + 8, group->width());
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // The style needs a filled option to tell where the text field lies; its width leaves out
        // the arrow and the frame. Every entry is measured, not just the current one, since each
        // can be chosen, and the first that is too wide is reported.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = false;
        const int room =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
        for (int i = 0; i < combo->count(); ++i)
            if (QString why = tooWide(combo->itemText(i), fm.horizontalAdvance(combo->itemText(i)), room);
                !why.isEmpty())
                return why;
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        // The text margins are added to the need, while the frame is taken off the room on both
        // sides.
        const QMargins m = edit->textMargins();
        return tooWide(edit->text(), fm.horizontalAdvance(edit->text()) + m.left() + m.right() + 4,
                       edit->width() - 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit));
    } else if (auto *tabs = qobject_cast<tk::COwnerdrawTabCtrl *>(w)) {
        // The tab must end within the strip and its label must fit the tab; no slack is given
        // here.
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).right() > tabs->width() ||
                fm.horizontalAdvance(tabs->tabText(i)) > tabs->tabRect(i).width())
                return QStringLiteral("tab \"%1\" does not fit").arg(tabs->tabText(i));
        // The letters' ink, selected or not, inside the strip.
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect room = tabs->textRect(i);
            const QRect line = fm.boundingRect(room, Qt::AlignHCenter | Qt::AlignVCenter, tabs->tabText(i));
            // The same shift from baseline to strip coordinates as for labels, with the line
            // centred in the rectangle given for the tab's text.
            const QRect ink = fm.tightBoundingRect(tabs->tabText(i)).translated(0, line.top() + fm.ascent());
            if (ink.bottom() > tabs->rect().bottom() || ink.top() < tabs->rect().top())
                return QStringLiteral("tab \"%1\" is drawn from y %2 to %3, the strip ends at %4")
                    .arg(tabs->tabText(i))
                    .arg(ink.top())
                    .arg(ink.bottom())
                    .arg(tabs->rect().bottom());
        }
    }
    return QString();
}

// Every control of a dialog view (and the tab strip) that does not fit.
QStringList overflows(tk::QtDialogView &view, const QString &where)
{
    QStringList found;
    for (const auto &[id, control] : view.dialog().controls()) {
        // A control without a widget in this view is passed over.
        if (QWidget *w = view.widgetFor(id))
            if (const QString why = overflow(w); !why.isEmpty())
                found << QStringLiteral("%1 control %2: %3").arg(where).arg(id).arg(why);
    }
    // The strip is asked for separately, and only where the view has one.
    if (view.tabBar())
        if (const QString why = overflow(view.tabBar()); !why.isEmpty())
            found << where + QStringLiteral(": ") + why;
    return found;
}

// The texts a control shows at other moments than the first: the buttons'
// other states, the values the read-only boxes show.
struct OtherTexts {
    int page; // 0: the main window, else the page's number
    int id;
    std::vector<const char *> texts;
};

// Both language runs use these same Chinese wordings: they are given to the control, and what the
// widget then shows is measured.
const OtherTexts kOtherTexts[] = {
    {0, IDC_CONNECT, {"断开", "连接中……"}},
    {0, IDC_AUTO_ADDRESS, {"停止寻找"}},
    {0, IDC_EXCEPTION_TEXT, {"01-不支持的功能码", "00-操作正确"}},
    {1, meas::IDC_SAMPLING, {"停止采样", "【开始采样】", "【停止采样】"}},
    {1, meas::IDC_CALIBRATION, {"退出校准"}},
    {1, meas::IDC_APPLY_MASK, {"下载中……"}},
    {1, meas::IDC_WORK_STATE, {"系统工作正常", "系统工作异常"}},
    {1, meas::IDC_SCAN_MODE, {"双边扫，步进32", "单边扫", "校准"}},
    {7, pages::_7SystemDiagno::IDC_ERROR, {"光栅工作正常", "错误代码：255（EFF）"}},
    {7, pages::_7SystemDiagno::IDC_POWER_LEVEL, {"禁止", "15级"}},
};

class DialogTextFit : public ::testing::TestWithParam<tk::Language> {
protected:
    void SetUp() override
    {
        app();
        // Comes before the dialog and the view are made, so this run starts in its own language
        // instead of switching to it.
        tk::setLanguage(GetParam());
        QApplication::processEvents();
        AppOptions options;
        options.exeDir = exeDir.path();
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyUSB0"});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
        window = std::make_unique<MainWindowView>(*dlg, ui);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The view goes before the language changes back, so it does not have to follow the
        // switch. The dialog stays until the fixture itself is destroyed.
        window.reset();
        tk::setLanguage(tk::Language::Chinese);
        QApplication::processEvents();
    }

    QString language() const { return tk::languageCode(GetParam()); }
    // Page numbers start at 1 and the dialog's indices at 0: page 7 is dlg->page(6). The cast
    // gives both arms the base type, so the result can be bound as a reference.
    tk::Dialog &dialogOf(int page) { return page == 0 ? static_cast<tk::Dialog &>(*dlg) : dlg->page(page - 1); }
    tk::QtDialogView &viewOf(int page) { return page == 0 ? *window->mainView() : *window->pageView(page - 1); }

    // The order of declaration counts: destruction runs backwards, so the dialog goes before the
    // toolkit object it was built with.
    QTemporaryDir exeDir;
    tk::QtUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    std::unique_ptr<MainWindowView> window;
};

TEST_P(DialogTextFit, MainWindowAndEveryPage)
{
    QStringList found = overflows(viewOf(0), QStringLiteral("main window"));
    window->grab().save(screenshotDir() + QStringLiteral("/%1-main-window.png").arg(language()));
    for (int page = 1; page <= CKESTRADlg::kPageCount; ++page) {
        // Hiding works on the page that is still current, so it has to come before the new index
        // is set; afterwards the old page could no longer be reached this way.
        dlg->hideCurrentPage();
        dlg->setCurrentPage(page - 1);
        dlg->showCurrentPage();
        QApplication::processEvents();
        window->grab().save(screenshotDir() + QStringLiteral("/%1-page-%2.png").arg(language()).arg(page));
        found << overflows(viewOf(page), QStringLiteral("page %1").arg(page));
    }
    EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join('\n').toStdString();
}

// The window switched from the other language at once fits as well as one
// started in its language.
TEST_P(DialogTextFit, AfterSwitchingFromTheOtherLanguage)
{
    // The window was built in the tested language, so going to the other and back replaces its
    // texts twice on living widgets. The events are run after each change, so the first switch is
    // carried out before the second.
    const tk::Language other = GetParam() == tk::Language::Chinese ? tk::Language::English : tk::Language::Chinese;
    tk::setLanguage(other);
    QApplication::processEvents();
    tk::setLanguage(GetParam());
    QApplication::processEvents();
    // No page is brought up here; the visibility test in overflow() is relative to the parent, so
    // their controls are still measured.
    QStringList found = overflows(viewOf(0), QStringLiteral("main window"));
    for (int page = 1; page <= CKESTRADlg::kPageCount; ++page)
        found << overflows(viewOf(page), QStringLiteral("page %1").arg(page));
    EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join('\n').toStdString();
}

TEST_P(DialogTextFit, TextsShownAtOtherMoments)
{
    QStringList found;
    for (const OtherTexts &other : kOtherTexts) {
        tk::Dialog &dialog = dialogOf(other.page);
        dialog.setVisible(true);
        tk::Control &control = dialog.ctl(other.id);
        // Kept and put back after the last text, so the next entry finds this control as it was.
        const QString before = control.text();
        for (const char *text : other.texts) {
            control.setText(QString::fromUtf8(text));
            QApplication::processEvents();
            // The whole view is measured for each text, not just the changed control, and the text
            // is named in the place so that a report can be traced to it.
            found << overflows(viewOf(other.page), QStringLiteral("page %1 (\"%2\")").arg(other.page).arg(text));
        }
        control.setText(before);
    }
    found.removeDuplicates();
    EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join('\n').toStdString();
}

TEST_P(DialogTextFit, AboutBoxAndImportQuestion)
{
    CAboutDlg about(ui);
    about.onInitDialog();
    // Set after the initialisation, so a fixed path is measured whatever that step put there, and
    // the result does not hang on the folder of the machine.
    about.ctl(CAboutDlg::IDC_LOG_FOLDER).setText(QStringLiteral("日志：/opt/kestra/Setting/Log"));
    LoadParameter question(ui);
    question.onInitDialog();
    QStringList found;
    // The casts give both entries one pointer type, which the braced list needs.
    for (tk::Dialog *dialog : {static_cast<tk::Dialog *>(&about), static_cast<tk::Dialog *>(&question)}) {
        tk::QtDialogView view(*dialog);
        // This view stands alone, with no main window to lay it out, so it is given the dialog's
        // own size before it is shown and measured.
        view.resize(view.dialogSize());
        view.show();
        QApplication::processEvents();
        view.grab().save(screenshotDir() + QStringLiteral("/%1-dialog-%2.png").arg(language()).arg(dialog->tmpl().id));
        found << overflows(view, QStringLiteral("dialog %1").arg(dialog->tmpl().id));
    }
    EXPECT_TRUE(found.isEmpty()) << language().toStdString() << ":\n" << found.join('\n').toStdString();
}

// The function names the two runs by language, so a failure shows Chinese or English instead of an
// index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogTextFit, ::testing::Values(tk::Language::Chinese, tk::Language::English),
                         [](const auto &info) { return info.param == tk::Language::Chinese ? "Chinese" : "English"; });

} // namespace

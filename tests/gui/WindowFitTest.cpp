/*
 * Drives a real main window, built over a null serial backend and one fixed port, and checks its
 * geometry, tips, access keys and Tab order. The fixture creates the dialog, runs its
 * initialisation, takes over its language and only then wraps it in a view. Tests change the
 * window by resizing it or by sending menu commands, let the event loop run, and then read the
 * widgets through the views by control id. Two tests need no main window: one builds the About box
 * alone, the other calls the access-key function on plain strings.
 */
#include "../app/serial_fakes.h"
#include "app/gui/ControlTips.h"
#include "app/gui/MainWindowView.h"
#include "setting/ProgramSettings.h"
#include "support/OffscreenApplication.h"
#include "toolkit/Mnemonics.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"
#include "window/CAboutDlg.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// The main window is resizable and shows its template laid out as one at
// the scale its room gives; it opens inside the screen's free area and at
// the size it had; every control explains itself and every menu has its
// access key.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

class WindowFitTest : public ::testing::Test {
protected:
    // The application must exist before open() makes the first widget.
    void SetUp() override
    {
        offscreenApplication();
        open();
    }
    void TearDown() override
    {
        // The view was built on *dlg, so it goes first. The language is global to the process;
        // Chinese is put back for the tests that follow.
        window.reset();
        dlg.reset();
        tk::setLanguage(tk::Language::Chinese);
    }
    // Serves the set-up and also a second start within a test. The old view and dialog go first,
    // while exeDir stays, so both starts are given the same program folder.
    void open()
    {
        window.reset();
        dlg.reset();
        AppOptions options;
        options.exeDir = exeDir.path();
        options.language = tk::Language::Chinese;
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyUSB0"});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
        // Set before the view is made, so its first texts are already in the language the dialog
        // reports.
        tk::setLanguage(dlg->language());
        window = std::make_unique<MainWindowView>(*dlg, ui);
        window->addSessionMenu();
        window->show();
        // Showing and resizing leave events in the queue; they are run here so that tests measure
        // a settled layout.
        QApplication::processEvents();
    }
    // The main view comes first, then the pages in index order. The pointers come from the present
    // window, so fetch them again after open().
    std::vector<tk::QtDialogView *> views() const
    {
        std::vector<tk::QtDialogView *> all{window->mainView()};
        for (int i = 0; i < CKESTRADlg::kPageCount; ++i)
            all.push_back(window->pageView(i));
        return all;
    }

    // Members are destroyed in reverse order: the view, the dialog it refers to, the toolkit
    // object both were given, and last the folder.
    QTemporaryDir exeDir;
    tk::QtUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    std::unique_ptr<MainWindowView> window;
};

// At every size of the window each control lies inside it, and each has
// its template's size times the one scale of the layout.
TEST_F(WindowFitTest, EveryControlLiesInsideTheWindowAtTheOneScaleOfTheLayout)
{
    dlg->page(0).setVisible(true);
    // Every control's size at the layout's own scale.
    window->resize(window->sizeForScale(1.0));
    QApplication::processEvents();
    // An assertion, because the sizes taken next are the measure for the whole test.
    ASSERT_NEAR(window->layoutScale(), 1.0, 0.002);
    // Keyed by view and id together, so equal ids in two dialogs could not clash. Dividing by the
    // measured scale takes out the little by which it may miss 1.0.
    std::map<std::pair<tk::QtDialogView *, int>, QSize> ownSize;
    for (tk::QtDialogView *view : views())
        for (const auto &[id, control] : view->dialog().controls())
            if (const QWidget *widget = view->widgetFor(id))
                ownSize[{view, id}] = widget->size() / window->layoutScale();

    // The last two shapes are far wider and far taller than the first, so a layout that scaled
    // width and height apart would show here.
    const QSize sizes[] = {{1146, 680}, {1366, 768}, {1024, 600}, {800, 480}, {683, 384}, {1600, 500}, {700, 900}};
    for (const QSize size : sizes) {
        window->resize(size);
        QApplication::processEvents();
        // A minimum size above the requested one would leave the window larger, and the checks
        // below would then measure another case.
        ASSERT_EQ(window->size(), size);
        const double scale = window->layoutScale();
        const QRect inside(QPoint(0, 0), window->size());
        for (tk::QtDialogView *view : views()) {
            EXPECT_DOUBLE_EQ(view->scale(), scale);
            for (const auto &[id, control] : view->dialog().controls()) {
                const QWidget *widget = view->widgetFor(id);
                if (!widget)
                    continue;
                // Positions are relative to a widget's parent; mapTo carries them into the
                // window's coordinates, where the rectangle inside starts at 0,0.
                const QRect at(widget->mapTo(window.get(), QPoint(0, 0)), widget->size());
                EXPECT_TRUE(inside.contains(at)) << size.width() << "x" << size.height() << " control " << id;
                const QSize own = ownSize[{view, id}];
                // Own size and scaled size are both whole pixels, hence the tolerance. A control
                // 101 wide at scale 0.6 should be 60.6, so 59 to 62 pass.
                EXPECT_NEAR(widget->width(), own.width() * scale, 2.0) << "control " << id;
                EXPECT_NEAR(widget->height(), own.height() * scale, 2.0) << "control " << id;
            }
            // The fonts follow the scale too.
            EXPECT_NEAR(view->font().pointSizeF(), view->dialog().tmpl().fontPoints * scale, 0.01);
        }
    }
}

// The window opens inside the screen's free area, and at the size it had
// when it was closed.
TEST_F(WindowFitTest, OpensInsideTheScreenAndAtTheSizeItHadWhenClosed)
{
    const QRect free = window->screen()->availableGeometry();
    window->openFitting();
    QApplication::processEvents();
    // The frame's rectangle is compared, not the client area, so a title bar outside the free area
    // would count as well.
    EXPECT_TRUE(free.contains(window->frameGeometry())) << free.width() << "x" << free.height();
    EXPECT_GE(window->width(), window->minimumWidth());

    window->resize(700, 420);
    window->close();
    // The geometry must be stored by the time close() returns, as it is read back here before the
    // next window exists.
    const auto kept = ProgramSettings::windowGeometry(dlg->settingDir(), QStringLiteral("Main"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->size(), QSize(700, 420));
    open();
    window->openFitting();
    EXPECT_EQ(window->size(), QSize(700, 420));
}

// Every control of the window and its pages has a tip with an English form;
// a measurement code's tip says what it means, in both languages.
TEST_F(WindowFitTest, EveryControlHasATipInBothLanguages)
{
    for (tk::QtDialogView *view : views()) {
        for (const auto &[id, control] : view->dialog().controls()) {
            const tk::Kind kind = control.kind();
            // Labels, group boxes and beam cells need no tip, and a control without a widget has
            // nowhere to show one.
            if (kind == tk::Kind::Label || kind == tk::Kind::GroupBox || kind == tk::Kind::BeamCell ||
                !view->widgetFor(id))
                continue;
            const QString tip = controlTip(view->dialog(), id);
            EXPECT_FALSE(tip.isEmpty()) << "dialog " << view->dialog().tmpl().id << " control " << id;
            // A null string, not merely an empty one, marks a text without an English form.
            EXPECT_FALSE(tk::english(tip).isNull()) << tip.toStdString();
            EXPECT_FALSE(view->widgetFor(id)->toolTip().isEmpty()) << "control " << id;
        }
    }
    // The pointer is kept across the language switch: the tip has to change on the living widget.
    QWidget *fbb = window->pageView(0)->widgetFor(1034);
    EXPECT_EQ(fbb->toolTip(), QStringLiteral("FBB：第一遮光光束，被遮挡的光束中编号最小的一束"));
    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    QApplication::processEvents();
    EXPECT_EQ(fbb->toolTip(), QStringLiteral("FBB: first beam blocked, the lowest-numbered blocked beam"));
    EXPECT_TRUE(window->mainView()->widgetFor(IDC_LINK_BITMAP)->toolTip().contains(QStringLiteral("red")));
}

// Every menu and every item has an access key of its own within its menu,
// in both languages; Alt+F opens 文件.
TEST_F(WindowFitTest, EveryMenuHasItsAccessKeyAndAltFOpensTheFileMenu)
{
    for (const tk::Language language : {tk::Language::Chinese, tk::Language::English}) {
        dlg->userMenu(language == tk::Language::Chinese ? ID_LANGUAGE_CHINESE : ID_LANGUAGE_ENGLISH);
        QApplication::processEvents();
        // Collects the keys met so far in the menu bar. Its counterpart for items starts empty for
        // each menu, so two menus may share a letter but one menu may not use it twice.
        QString bar;
        for (QAction *popup : window->menuBar()->actions()) {
            const QChar key = tk::mnemonicOf(popup->text());
            ASSERT_FALSE(key.isNull()) << popup->text().toStdString();
            EXPECT_FALSE(bar.contains(key)) << popup->text().toStdString();
            bar += key;
            QString items;
            for (QAction *item : popup->menu()->actions()) {
                if (item->isSeparator())
                    continue;
                const QChar itemKey = tk::mnemonicOf(item->text());
                EXPECT_FALSE(itemKey.isNull()) << item->text().toStdString();
                EXPECT_FALSE(items.contains(itemKey)) << item->text().toStdString() << " after " << items.toStdString();
                items += itemKey;
            }
        }
        EXPECT_EQ(bar.left(1), QStringLiteral("F"));
    }
    // The loop ended in English, so this form is checked before switching back.
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("&File"));
    dlg->userMenu(ID_LANGUAGE_CHINESE);
    QApplication::processEvents();
    EXPECT_EQ(window->menuBar()->actions().first()->text(), QStringLiteral("文件(&F)"));

    // Shortcuts work only in the active window. The hook declared at the top passes the key
    // through Qt's shortcut handling, which a key event sent straight to the widget would miss.
    window->activateWindow();
    QApplication::processEvents();
    qt_sendShortcutOverrideEvent(window.get(), 0, Qt::Key_F, Qt::AltModifier, QString(), false, 1);
    QApplication::processEvents();
    QMenu *file = window->menuBar()->actions().first()->menu();
    EXPECT_TRUE(file->isVisible());
    // An open popup grabs the input, so it is closed before the window goes.
    file->close();
}

// A path too long for its label is cut in the middle: its start and its
// end stay, and the whole path is the label's tip.
TEST(LabelFitTest, ALongPathIsCutInTheMiddleWithTheWholeOneAsItsTip)
{
    offscreenApplication();
    tk::QtUi ui;
    CAboutDlg about(ui);
    const QString path = QStringLiteral("/home/somebody/.local/share/kestra/a-very-long-folder-name/Setting/Log");
    // The text is set before the view exists, so the very first rendering has to shorten it.
    about.ctl(CAboutDlg::IDC_LOG_FOLDER).setText(QStringLiteral("日志：") + path);
    tk::QtDialogView view(about);
    auto *label = qobject_cast<QLabel *>(view.widgetFor(CAboutDlg::IDC_LOG_FOLDER));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("日志：/home"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("Setting/Log"))) << label->text().toStdString();
    EXPECT_TRUE(label->text().contains(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_EQ(label->toolTip(), QStringLiteral("日志：") + path);
}

// Tab follows the panel as it is laid out and passes over the displays.
TEST_F(WindowFitTest, TabFollowsTheLayoutAndPassesOverTheDisplays)
{
    tk::QtDialogView *view = window->mainView();
    // Leads from a widget back to its control id, since the focus chain knows widgets only.
    QHash<QWidget *, int> ids;
    for (const auto &[id, control] : dlg->controls())
        if (QWidget *widget = view->widgetFor(id))
            ids.insert(widget, id);
    std::vector<int> order;
    QWidget *widget = view->widgetFor(IDC_PORT_COMBO);
    // The chain is a ring that starts again after its last widget. The step limit ends the walk
    // when fewer than six stops are found, and the comparison then fails instead of hanging.
    for (int steps = 0; steps < 200 && order.size() < 6; ++steps) {
        widget = widget->nextInFocusChain();
        // The chain also holds widgets that Tab skips and inner parts of controls; the focus
        // policy and the id lookup leave those out.
        if (ids.contains(widget) && (widget->focusPolicy() & Qt::TabFocus))
            order.push_back(ids.value(widget));
    }
    const std::vector<int> expected{IDC_BAUD_COMBO, IDC_PARITY_COMBO, IDC_ADDRESS_COMBO,
                                    IDC_IRDA_CHECK, IDC_AUTO_ADDRESS, IDC_CONNECT};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(view->widgetFor(IDC_EXCEPTION_TEXT)->focusPolicy() & Qt::TabFocus);
}

TEST(MnemonicTest, TakesTheFirstFreeLetterOfTheEnglishForm)
{
    struct Case {
        const char *shown, *english, *taken, *expected;
    };
    const Case cases[] = {
        {"文件", "File", "", "文件(&F)"},
        {"File", "File", "", "&File"},
        {"导入参数", "Import parameters", "I", "导入参数(&M)"},
        {"开始录像…", "Start recording…", "", "开始录像(&S)…"},
        {"关于 KESTRA(&A)...", "&About KESTRA...", "", "关于 KESTRA(&A)..."},
        {"中文", "中文", "", "中文"}, // no Latin letter: no key
    };
    for (const Case &c : cases) {
        QString taken = QString::fromUtf8(c.taken);
        EXPECT_EQ(tk::withMnemonic(QString::fromUtf8(c.shown), QString::fromUtf8(c.english), &taken),
                  QString::fromUtf8(c.expected))
            << c.shown;
    }
}

} // namespace

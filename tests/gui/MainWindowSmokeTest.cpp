/*
 * Puts the Qt main window over a dialog in the offscreen application and checks what comes out as
 * pixels, geometry and palettes. The tests act on the dialog's side, through its pages, controls
 * and menu commands, and look for the result in the widgets the view has for the same ids. Where
 * layout or painting has to catch up, events are processed between the act and the look. Pictures
 * are saved along the way for a person to view; no test compares them. The port list and font
 * tests do without the fixture and so call app() themselves.
 */
#include "../app/serial_fakes.h"
#include "app/gui/MainWindowView.h"
#include "app/monitor/BusMonitorWindow.h"
#include "app/monitor/TrendWindow.h"
#include "app/monitor/ViewWindows.h"
#include "pages/measurement/MeasurementIds.h"
#include "resources/ResourceIds.h"
#include "setting/ProgramSettings.h"
#include "support/OffscreenApplication.h"
#include "toolkit/qt/FontResolver.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"
#include "window/CKESTRADlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QApplication &app() { return offscreenApplication(); }

// Counts the pixels that satisfy the predicate. QRect's bottom() and right() are the last row and
// column inside it, hence the <=: a rectangle at x 5 and 10 wide runs from 5 to 14. An empty
// rectangle gives 0. The area must lie inside the image.
int countPixels(const QImage &image, QRect area, auto predicate)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += predicate(image.pixelColor(x, y)) ? 1 : 0;
    return n;
}

// Members are destroyed in reverse order: the view goes first, then the dialog it shows, then the
// ui both were given. Keep that order when adding a member.
class MainWindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Qt allows no widget before its application object exists, so this comes first.
        app();
        AppOptions options;
        // A temporary directory for each test, so one test's files are not found by the next.
        options.exeDir = exeDir.path();
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyUSB0"});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        // The dialog is initialised before the view is built over it, and the tests start from a
        // window already shown with its first events handled.
        dlg->onInitDialog();
        window = std::make_unique<MainWindowView>(*dlg, ui);
        window->show();
        QApplication::processEvents();
    }

    QTemporaryDir exeDir;
    tk::QtUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    std::unique_ptr<MainWindowView> window;
};

TEST_F(MainWindowSmokeTest, RendersTheMainWindowWithRedTitleAndNotice)
{
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    shot.save(screenshotDir() + "/main-window.png");

    tk::QtDialogView *view = window->mainView();
    // A widget's geometry is relative to its parent, while the picture is of the whole window, so
    // the view's position is added: a label at (10, 5) in a view at (0, 24) is looked for at (10,
    // 29).
    const QRect notice = view->widgetFor(IDC_CONNECT_NOTICE)->geometry().translated(view->pos());
    const QRect title = view->widgetFor(IDC_TITLE)->geometry().translated(view->pos());
    // Leaves out the paler edges of smoothed text: (255, 0, 0) counts, (255, 128, 128) does not.
    // The limits below therefore ask for a fair amount of solid red, not an exact shape.
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    EXPECT_GT(countPixels(shot, notice, red), 200);
    EXPECT_GT(countPixels(shot, title, red), 50);

    // The connect button stands where the template puts it (581,267 in 9-point units).
    EXPECT_EQ(view->widgetFor(IDC_CONNECT)->geometry().topLeft(), view->units().rect(581, 267, 62, 32).topLeft());
}

TEST_F(MainWindowSmokeTest, ShownPageFitsInsideTheTabArea)
{
    // Each page is hidden again before the next is shown, so no picture has two pages in it.
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i) {
        dlg->page(i).setVisible(true);
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        shot.save(screenshotDir() + QString("/page-%1.png").arg(i + 1));
        dlg->page(i).setVisible(false);
        tk::QtDialogView *page = window->pageView(i);
        // Everything the page template holds lies inside the area it is laid on.
        EXPECT_LE(page->units().width(0), page->width());
        for (const auto &[id, control] : dlg->page(i).controls()) {
            const tk::ControlTemplate &t = control.tmpl();
            const QRect r = page->units().rect(t.x, t.y, t.cx, t.kind == tk::Kind::DropList ? 14 : t.cy);
            // right() is the last pixel inside the rectangle. On a page 400 wide an exact fit
            // gives 399, and the check lets it run to 402.
            EXPECT_LE(r.right(), page->width() + 2) << "page " << i + 1 << " control " << id;
        }
    }
}

// A page's widgets are made when it is first shown, at the window's scale
// and with what its controls came to hold while it was hidden.
TEST_F(MainWindowSmokeTest, APageFirstShownShowsWhatItWasGivenHidden)
{
    // Resized before the page is first shown, so its widgets must take the scale when they are
    // made and not from a later resize.
    window->resize(window->sizeForScale(0.8));
    QApplication::processEvents();
    pages::_1MeasurementData &page = dlg->page1();
    page.ctl(meas::IDC_BLOCKED_COUNT).setText("37");
    page.ctl(meas::IDC_BLOCKED_COUNT).setEnabled(false);
    page.setVisible(true);
    QApplication::processEvents();
    tk::QtDialogView *view = window->pageView(0);
    auto *blocked = qobject_cast<QLineEdit *>(view->widgetFor(meas::IDC_BLOCKED_COUNT));
    // The cast gives null for a missing widget or one of another class, so this stops the test
    // before the pointer is used.
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->text(), "37");
    EXPECT_FALSE(blocked->isEnabled());
    EXPECT_TRUE(blocked->isVisible());
    // Compared with the main view and not with 0.8: what counts is that page and window agree,
    // whatever scale the whole-pixel window size led to.
    EXPECT_DOUBLE_EQ(view->scale(), window->mainView()->scale());
    const tk::ControlTemplate &t = page.ctl(meas::IDC_BLOCKED_COUNT).tmpl();
    EXPECT_EQ(blocked->geometry(), view->units().rect(t.x, t.y, t.cx, t.cy));
}

// Stale values are drawn grey, boxes and beam cells alike, and plainly again
// once fresh: the count boxes get their own colours back.
TEST_F(MainWindowSmokeTest, StaleMeasurementsAreDrawnGreyAndPlainAgainWhenFresh)
{
    pages::_1MeasurementData &page = dlg->page1();
    page.setVisible(true);
    page.ctl(meas::IDC_BLOCKED_COUNT).setText("12");
    // Every cell gets the same bitmap, though only the first one's colour is looked at.
    for (int i = 0; i < res::kBeamCells; ++i)
        page.ctl(res::beamCellId(i)).setBitmap(res::BeamBitmapBlocked);
    tk::QtDialogView *view = window->pageView(0);
    QWidget *blocked = view->widgetFor(meas::IDC_BLOCKED_COUNT);
    // The plain colours are noted before anything is stale; the end of the test compares with
    // them.
    const QColor plainText = blocked->palette().color(QPalette::Text);
    const QColor plainBase = blocked->palette().color(QPalette::Base);
    // The first beam's cell, in the page's pixels.
    const tk::ControlTemplate &cell = page.ctl(res::beamCellId(0)).tmpl();
    const QPoint centre = view->units().rect(cell.x, cell.y, cell.cx, cell.cy).center();
    // Handles pending events and grabs the page anew at each call, so a change of state is painted
    // before its colour is read.
    auto cellColour = [&] {
        QApplication::processEvents();
        return view->grab().toImage().pixelColor(centre);
    };
    // Grey means neighbouring channels less than 12 apart: (150, 150, 150) passes, (200, 60, 60)
    // fails on red against green.
    auto grey = [](QColor c) { return qAbs(c.red() - c.green()) < 12 && qAbs(c.green() - c.blue()) < 12; };
    // Were the cell grey already, finding it grey when stale would prove nothing.
    ASSERT_FALSE(grey(cellColour()));

    page.setStale(true);
    // No events are processed after setStale(), so the palette must have changed by the time it
    // returns.
    EXPECT_EQ(blocked->palette().color(QPalette::Text), QColor(150, 150, 150));
    EXPECT_NE(blocked->palette().color(QPalette::Base), plainBase);
    EXPECT_TRUE(grey(cellColour()));
    window->grab().save(screenshotDir() + "/page-1-stale.png");

    page.setStale(false);
    EXPECT_EQ(blocked->palette().color(QPalette::Text), plainText);
    EXPECT_EQ(blocked->palette().color(QPalette::Base), plainBase);
    EXPECT_FALSE(grey(cellColour()));
}

// The port combo keeps the template's size; its opened list is as wide as
// the longest entry with its adapter, which it draws beside the name.
TEST(PortComboTest, TheOpenedListIsWideEnoughForTheAdapterNames)
{
    app();
    QTemporaryDir exeDir;
    tk::QtUi ui;
    AppOptions options;
    options.exeDir = exeDir.path();
    options.backend = std::make_unique<NullBackend>();
    const QString byId = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K3XYZ-if00-port0");
    // Only the first port has a description, so its entry decides how wide the list must be.
    options.portLister = std::make_unique<FixedPortLister>(
        QStringList{"/dev/ttyUSB0", "/dev/ttyS0"},
        QMap<QString, serial::PortDescription>{{"/dev/ttyUSB0", {byId, "FT232R USB UART, FTDI, serial A10K3XYZ"}}});
    CKESTRADlg dlg(ui, std::move(options));
    dlg.onInitDialog();
    MainWindowView window(dlg, ui);
    window.show();
    QApplication::processEvents();

    QComboBox *combo = nullptr;
    // The combo is known by its contents: two entries, the first being the port's name without its
    // directory.
    for (QComboBox *candidate : window.findChildren<QComboBox *>())
        if (candidate->count() == 2 && candidate->itemText(0) == QStringLiteral("ttyUSB0"))
            combo = candidate;
    ASSERT_NE(combo, nullptr);
    const QSize closed = combo->size();
    EXPECT_TRUE(combo->toolTip().contains(byId));
    // Measured in the list's own font, which need not be the closed combo's.
    const int needed = combo->view()->fontMetrics().horizontalAdvance(byId);
    EXPECT_GT(combo->view()->minimumWidth(), needed);
    // The closed box is narrower than the text, so the list can only show it by being wider than
    // the combo.
    EXPECT_LT(closed.width(), needed);

    combo->showPopup();
    QApplication::processEvents();
    EXPECT_GE(combo->view()->width(), needed);
    // The opened list is a top-level window of its own, so it is grabbed through its view and not
    // through the main window.
    combo->view()->window()->grab().save(screenshotDir() + "/port-combo-list.png");
    combo->hidePopup();
    EXPECT_EQ(combo->size(), closed);
}

TEST(FontResolverTest, ChineseFacesResolveToSimplifiedChineseFaces)
{
    app();
    const QString sans = tk::resolveFamily("MS Shell Dlg");
    // Which fonts are installed differs between machines, so parts of family names are accepted,
    // and a failure prints the family that was found.
    EXPECT_TRUE(sans.contains("SC") || sans.contains("CN") || sans.contains("Hei")) << sans.toStdString();
    const QString kai = tk::resolveFamily("华文楷体");
    EXPECT_TRUE(kai.contains("Kai", Qt::CaseInsensitive) || kai.contains("SC")) << kai.toStdString();
    const QString song = tk::resolveFamily("宋体");
    // Windows' own Song face is SimSun; elsewhere one of the SC or CN cuts.
    EXPECT_TRUE(song.contains("SC") || song.contains("CN") || song == "SimSun") << song.toStdString();
}

} // namespace

// The 视图 menu's windows: opened by their commands, they watch the line
// only while open, and come back where they were closed.
TEST_F(MainWindowSmokeTest, ViewMenuWindowsWatchOnlyWhileOpenAndRememberTheirPlace)
{
    EXPECT_EQ(dlg->engine().trafficObserver(), nullptr);
    dlg->userMenu(ID_BUS_MONITOR);
    dlg->userMenu(ID_TRENDS);
    QApplication::processEvents();
    ViewWindows &windows = window->viewWindows();
    ASSERT_NE(windows.busMonitor(), nullptr);
    ASSERT_NE(windows.trend(), nullptr);
    EXPECT_TRUE(windows.busMonitor()->isVisible());
    EXPECT_TRUE(windows.trend()->isVisible());
    EXPECT_EQ(windows.busMonitor()->windowTitle(), QStringLiteral("通讯监视"));
    EXPECT_EQ(windows.trend()->windowTitle(), QStringLiteral("测量趋势"));
    EXPECT_NE(dlg->engine().trafficObserver(), nullptr);
    windows.busMonitor()->grab().save(screenshotDir() + "/bus-monitor.png");
    windows.trend()->grab().save(screenshotDir() + "/trend.png");

    // The two windows get different rectangles, so places saved under each other's name would show
    // up below. They are set before close(), after which the settings must hold them.
    windows.busMonitor()->setGeometry(100, 120, 700, 400);
    windows.busMonitor()->close();
    windows.trend()->setGeometry(140, 160, 800, 450);
    windows.trend()->close();
    // Asked once both windows are closed.
    EXPECT_EQ(dlg->engine().trafficObserver(), nullptr);
    EXPECT_EQ(ProgramSettings::windowGeometry(dlg->settingDir(), QStringLiteral("BusMonitor")),
              QRect(100, 120, 700, 400));
    EXPECT_EQ(ProgramSettings::windowGeometry(dlg->settingDir(), QStringLiteral("Trend")), QRect(140, 160, 800, 450));

    // Opened again, in the same place, watching again.
    dlg->userMenu(ID_BUS_MONITOR);
    QApplication::processEvents();
    EXPECT_EQ(windows.busMonitor()->geometry(), QRect(100, 120, 700, 400));
    EXPECT_NE(dlg->engine().trafficObserver(), nullptr);
    windows.busMonitor()->close();
}

TEST_F(MainWindowSmokeTest, ANewWindowComesBackWhereTheSettingsSay)
{
    // Written before the window is first opened, so the place can only come from the settings and
    // not from an earlier close.
    ASSERT_TRUE(
        ProgramSettings::saveWindowGeometry(dlg->settingDir(), QStringLiteral("Trend"), QRect(30, 40, 640, 380)));
    dlg->userMenu(ID_TRENDS);
    QApplication::processEvents();
    EXPECT_EQ(window->viewWindows().trend()->geometry(), QRect(30, 40, 640, 380));
    window->viewWindows().trend()->close();
}

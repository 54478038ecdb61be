/*
 * Opens the main window offscreen on a dialog with fake serial parts and checks which language its
 * widgets, message boxes and view windows show. The fixture builds the dialog first and the window
 * on top of it. Each test then sends menu commands to the dialog and lets the event loop run
 * before it reads the widgets. The current language belongs to the whole process, not to a window,
 * so the fixture sets it at the start and puts it back at the end.
 */
#include "../app/serial_fakes.h"
#include "app/gui/MainWindowView.h"
#include "app/monitor/BusMonitorModel.h"
#include "app/monitor/BusMonitorWindow.h"
#include "app/monitor/TrendWindow.h"
#include "app/monitor/ViewWindows.h"
#include "monitor/FrameDecoder.h"
#include "support/OffscreenApplication.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/COwnerdrawTabCtrl.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// The English window: the Qt rendering shows English where the core keeps
// its Chinese, and the menu changes the language at once.
namespace {

QApplication &app() { return offscreenApplication(); }

class EnglishRenderingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application object has to exist before the first widget is made.
        app();
        AppOptions options;
        options.exeDir = exeDir.path();
        // Started in Chinese whatever the system's language.
        options.language = tk::Language::Chinese;
        options.backend = std::make_unique<NullBackend>();
        options.portLister = std::make_unique<FixedPortLister>(QStringList{"ttyUSB0"});
        dlg = std::make_unique<CKESTRADlg>(ui, std::move(options));
        dlg->onInitDialog();
        // Set before the window is built, so that its first texts are already in the dialog's
        // language.
        tk::setLanguage(dlg->language());
        window = std::make_unique<MainWindowView>(*dlg, ui);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes first because it was built on the dialog, which lives until the fixture
        // itself is destroyed.
        window.reset();
        // A test may end in English, as the message box one does; without this the next would
        // inherit it.
        tk::setLanguage(tk::Language::Chinese);
        QApplication::processEvents();
    }

    // Reads the widget on screen, not the dialog's control, which may hold another text. The id
    // must be that of a push button: for another widget the cast gives null.
    QString shownText(int id) const { return qobject_cast<QPushButton *>(window->mainView()->widgetFor(id))->text(); }
    QString firstMenu() const { return window->menuBar()->actions().value(0)->text(); }
    QString firstTab() const { return window->mainView()->tabBar()->tabText(0); }

    // Declared first and so destroyed last: the folder outlasts the dialog and the window that use
    // it.
    QTemporaryDir exeDir;
    tk::QtUi ui;
    std::unique_ptr<CKESTRADlg> dlg;
    std::unique_ptr<MainWindowView> window;
};

TEST_F(EnglishRenderingTest, TheMenuChangesWhatIsShownAtOnceAndNothingElse)
{
    EXPECT_EQ(shownText(IDC_CONNECT), "连接");
    EXPECT_EQ(firstMenu(), "文件(&F)");

    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    QApplication::processEvents();
    EXPECT_EQ(shownText(IDC_CONNECT), "Connect");
    EXPECT_EQ(firstMenu(), "&File");
    EXPECT_EQ(firstTab(), "Measurement");
    EXPECT_EQ(window->menuBar()->actions().size(), 5);
    // The control keeps the system's text; a new one is shown in English.
    EXPECT_EQ(dlg->ctl(IDC_CONNECT).text(), "连接");
    // Set in Chinese while English is on: the translation is made on the way to the widget, so
    // callers go on writing Chinese.
    dlg->ctl(IDC_CONNECT).setText("断开");
    EXPECT_EQ(shownText(IDC_CONNECT), "Disconnect");

    dlg->userMenu(ID_LANGUAGE_CHINESE);
    QApplication::processEvents();
    // The text set during the English spell comes back, not the one shown before it.
    EXPECT_EQ(shownText(IDC_CONNECT), "断开");
    EXPECT_EQ(firstMenu(), "文件(&F)");
    EXPECT_EQ(firstTab(), "测量信息");
}

TEST_F(EnglishRenderingTest, MessageBoxesAreShownInEnglish)
{
    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    QApplication::processEvents();
    QString text, caption, button;
    // Queued beforehand because messageBox blocks until the box is closed; the timer fires inside
    // the box's own event loop. The captured locals are still alive then.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        caption = box->windowTitle();
        button = box->button(QMessageBox::Ok)->text();
        // Last, since the click ends the box: its texts must be read by now.
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(ui.messageBox("通讯超时\r\n请检查通讯参数设置", "连接", tk::Icon::Warning, tk::Buttons::Ok), tk::IDOK);
    // The core's "\r\n" arrives as a plain "\n".
    EXPECT_EQ(text, "Communication timed out\nPlease check the communication settings");
    EXPECT_EQ(caption, "Connect");
    EXPECT_EQ(button, "OK");
}

// The texts of a window's buttons, in their order.
QStringList buttonTexts(const QWidget &window)
{
    QStringList texts;
    // The search goes down through nested widgets too, so a button added anywhere in the window
    // changes the lists expected below.
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

TEST_F(EnglishRenderingTest, TheViewWindowsSwitchWithTheWindowAndSaveWhatTheyShow)
{
    // Both windows are opened while Chinese is on, so the switch has to reach windows that already
    // exist.
    dlg->userMenu(ID_BUS_MONITOR);
    dlg->userMenu(ID_TRENDS);
    QApplication::processEvents();
    BusMonitorWindow *monitor = window->viewWindows().busMonitor();
    TrendWindow *trend = window->viewWindows().trend();
    ASSERT_TRUE(monitor && trend);
    // The same model is asked again after the switch: its titles must follow the language without
    // a new model.
    const QAbstractItemModel &rows = monitor->model();
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "时间");

    dlg->userMenu(ID_LANGUAGE_ENGLISH);
    QApplication::processEvents();
    EXPECT_EQ(monitor->windowTitle(), "Bus Monitor");
    EXPECT_EQ(trend->windowTitle(), "Measurement Trends");
    EXPECT_EQ(buttonTexts(*monitor), QStringList({"Pause", "Clear", "Copy", "Save CSV…"}));
    EXPECT_EQ(buttonTexts(*trend),
              QStringList({"Pause", "Clear", "Record CSV…", "Reset Zoom", "Export PNG…", "Open CSV…", "Back to Live"}));
    // Every column is wide enough for its English title.
    const QHeaderView &header = *monitor->table().horizontalHeader();
    for (int c = 0; c < rows.columnCount(); ++c) {
        const QString title = rows.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        EXPECT_FALSE(tk::containsChinese(title)) << c;
        EXPECT_LE(header.fontMetrics().horizontalAdvance(title), header.sectionSize(c)) << c;
    }
    // The contents of a sampling run's rows are not cut either.
    const QFontMetrics cells(monitor->table().font());
    // Built after the switch, so the description is the English one: function 4 reading 44
    // registers from 0x4000.
    const QString read4000 = monitor::FrameDecoder::describeRequest(0x04, 0x4000, 44);
    for (const QString &content : {"Reply: " + read4000, "No reply in time: " + read4000})
        EXPECT_LT(cells.horizontalAdvance(content), header.sectionSize(monitor::ColWhat)) << content.toStdString();
    QApplication::processEvents(); // the layouts take the new texts' sizes
    const QString shots = screenshotDir();
    monitor->grab().save(shots + "/bus-monitor-en.png");
    trend->grab().save(shots + "/trend-en.png");

    // The saved list is what the window shows.
    const QString csv = exeDir.filePath("frames.csv");
    // Saved before the return to Chinese, as the header line is expected in English.
    ASSERT_TRUE(monitor->saveCsv(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readLine().contains("Time,Dir.,")); // after the byte-order mark

    dlg->userMenu(ID_LANGUAGE_CHINESE);
    QApplication::processEvents();
    EXPECT_EQ(monitor->windowTitle(), "通讯监视");
    EXPECT_EQ(buttonTexts(*trend),
              QStringList({"暂停", "清除", "记录CSV…", "复位缩放", "导出PNG…", "打开CSV…", "返回实时"}));
    monitor->close();
    trend->close();
}

} // namespace

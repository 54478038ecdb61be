/*
 * Makes each view window on first request, brings it to the front on later ones, and keeps its
 * place and size in the program settings. open() picks the window by menu command, and place()
 * positions a new one before it is first shown. A window's hidden signal leads to remember(),
 * which saves its geometry. The pointers stay set after a window is closed, so the same object
 * with its contents is shown again. The destructor saves the windows still visible and then
 * deletes them all.
 */
#include "app/monitor/ViewWindows.h"

#include "app/monitor/BeamHistoryWindow.h"
#include "app/monitor/BusMonitorWindow.h"
#include "app/monitor/LineCheckWindow.h"
#include "app/monitor/RegisterWindow.h"
#include "app/monitor/TrendWindow.h"
#include "setting/ProgramSettings.h"
#include "setting/SaveFailureReport.h"
#include "window/CKESTRADlg.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The names under which the places are stored; with a changed key, a place saved earlier is no
// longer found.
const QString kBusMonitorKey = QStringLiteral("BusMonitor");
const QString kTrendKey = QStringLiteral("Trend");
const QString kLineCheckKey = QStringLiteral("LineCheck");
const QString kRegistersKey = QStringLiteral("Registers");
const QString kBeamHistoryKey = QStringLiteral("BeamHistory");

} // namespace

ViewWindows::ViewWindows(CKESTRADlg &dlg, QWidget *mainWindow)
    : QObject(mainWindow)
    , m_dlg(dlg)
    , m_mainWindow(mainWindow)
{
}

// The program ends with a window open: its place is kept for the next start
// (a failure only goes to the log, as no box can open now).
ViewWindows::~ViewWindows()
{
    // Only visible windows are saved here: a closed one was saved when it sent hidden.
    if (m_busMonitor && m_busMonitor->isVisible())
        remember(m_busMonitor, kBusMonitorKey, true);
    if (m_trend && m_trend->isVisible())
        remember(m_trend, kTrendKey, true);
    if (m_lineCheck && m_lineCheck->isVisible())
        remember(m_lineCheck, kLineCheckKey, true);
    if (m_beamHistory && m_beamHistory->isVisible())
        remember(m_beamHistory, kBeamHistoryKey, true);
    // The windows are also children of m_mainWindow. Deleting a child takes it off its parent, so
    // it is not deleted a second time there.
    delete m_busMonitor;
    delete m_trend;
    // Each window's geometry has to be read before its own delete; this one is still alive here.
    if (m_registers && m_registers->isVisible())
        remember(m_registers, kRegistersKey, true);
    delete m_lineCheck;
    delete m_registers;
    delete m_beamHistory;
}

void ViewWindows::open(int command)
{
    QWidget *window = nullptr;
    if (command == ID_BUS_MONITOR) {
        if (!m_busMonitor) {
            m_busMonitor = new BusMonitorWindow(m_dlg, m_mainWindow);
            // Called only when the window is made. Opening it again later leaves it where the user
            // put it.
            place(m_busMonitor, kBusMonitorKey, nullptr);
            // Not quiet, since the program is still running and a failed save can be shown in a
            // box.
            connect(m_busMonitor, &BusMonitorWindow::hidden, this,
                    [this] { remember(m_busMonitor, kBusMonitorKey, false); });
        }
        window = m_busMonitor;
    } else if (command == ID_TRENDS) {
        if (!m_trend) {
            m_trend = new TrendWindow(m_dlg, m_mainWindow);
            // Placed beside the bus monitor if that was ever made, even if it is closed now;
            // otherwise the pointer is null and the main window is used.
            place(m_trend, kTrendKey, m_busMonitor);
            connect(m_trend, &TrendWindow::hidden, this, [this] { remember(m_trend, kTrendKey, false); });
        }
        window = m_trend;
    } else if (command == ID_LINE_CHECK) {
        if (!m_lineCheck) {
            m_lineCheck = new LineCheckWindow(m_dlg, m_mainWindow);
            place(m_lineCheck, kLineCheckKey, nullptr);
            connect(m_lineCheck, &LineCheckWindow::hidden, this,
                    [this] { remember(m_lineCheck, kLineCheckKey, false); });
        }
        window = m_lineCheck;
    } else if (command == ID_REGISTERS) {
        if (!m_registers) {
            m_registers = new RegisterWindow(m_dlg, m_mainWindow);
            place(m_registers, kRegistersKey, nullptr);
            connect(m_registers, &RegisterWindow::hidden, this,
                    [this] { remember(m_registers, kRegistersKey, false); });
        }
        window = m_registers;
    } else if (command == ID_BEAM_HISTORY) {
        if (!m_beamHistory) {
            m_beamHistory = new BeamHistoryWindow(m_dlg, m_mainWindow);
            place(m_beamHistory, kBeamHistoryKey, m_trend);
            connect(m_beamHistory, &BeamHistoryWindow::hidden, this,
                    [this] { remember(m_beamHistory, kBeamHistoryKey, false); });
        }
        window = m_beamHistory;
    }
    // An unknown command has chosen no window and does nothing.
    if (!window)
        return;
    window->show();
    // show() alone would not bring forward a window that is already open behind others.
    window->raise();
    window->activateWindow();
}

// nullptr means an unknown name or a window not yet made. One that was made and then closed is
// still returned, so its visibility has to be asked separately.
QWidget *ViewWindows::byName(const QString &name) const
{
    if (name == QLatin1String("monitor"))
        return m_busMonitor;
    if (name == QLatin1String("trend"))
        return m_trend;
    if (name == QLatin1String("linecheck"))
        return m_lineCheck;
    if (name == QLatin1String("registers"))
        return m_registers;
    if (name == QLatin1String("history"))
        return m_beamHistory;
    return nullptr;
}

// Where it was last, when that is still on a screen; else below the main
// window's top, a little to the right.
void ViewWindows::place(QWidget *window, const QString &key, const QWidget *beside)
{
    if (const auto rect = ProgramSettings::windowGeometry(m_dlg.settingDir(), key)) {
        // Any overlap with a screen's free area is enough. A place on a screen that has since been
        // removed overlaps none and falls through to the default.
        for (const QScreen *screen : QGuiApplication::screens())
            if (screen->availableGeometry().intersects(*rect)) {
                window->setGeometry(*rect);
                return;
            }
    }
    // The larger offset is for a neighbouring view window: one at (100, 100) puts the new one at
    // (160, 160).
    const QPoint offset = beside ? QPoint(60, 60) : QPoint(40, 40);
    window->move((beside ? beside->pos() : m_mainWindow->pos()) + offset);
    // On a small or highly scaled screen the window's first size is made to
    // fit the free area, and its place to lie inside it.
    if (const QScreen *screen = m_mainWindow->screen()) {
        const QRect free = screen->availableGeometry();
        const QSize room = free.size() - QSize(16, 40); // the frame and its title bar
        // The minimum is itself cut to the room, so it cannot push the window past it. With a free
        // area of 800 x 500 the room is 784 x 460, and a window of 980 x 520 becomes 784 x 460.
        window->resize(window->size().boundedTo(room).expandedTo(window->minimumSizeHint().boundedTo(room)));
        // qBound() needs its upper limit to be no less than its lower one, hence std::max. With
        // left 0, right 799 and width 784 the limit would be 799 - 784 - 16 = -1; it becomes 0 and
        // the window starts at the left edge.
        const QPoint at(qBound(free.left(), window->x(), std::max(free.left(), free.right() - window->width() - 16)),
                        qBound(free.top(), window->y(), std::max(free.top(), free.bottom() - window->height() - 40)));
        window->move(at);
    }
}

void ViewWindows::remember(QWidget *window, const QString &key, bool quietly)
{
    // geometry() leaves out the window frame, and place() restores it with setGeometry(), which
    // counts the same way, so the window does not creep by the frame's size at each start.
    const FileWriteResult result = ProgramSettings::saveWindowGeometry(m_dlg.settingDir(), key, window->geometry());
    if (result)
        return;
    if (quietly)
        m_dlg.log().LogLine(QStringLiteral("无法保存窗口位置：%1（%2）").arg(result.path(), result.causeText()));
    else
        reportSaveFailure(m_dlg.ui(), m_dlg.log(), result);
}

#include "app/gui/ScriptRunner.h"

#include "app/gui/MainWindowView.h"
#include "app/monitor/BeamHistoryView.h"
#include "app/monitor/BeamHistoryWindow.h"
#include "app/monitor/BusMonitorWindow.h"
#include "app/monitor/LineCheckWindow.h"
#include "app/monitor/TrendChart.h"
#include "app/monitor/TrendWindow.h"
#include "app/monitor/ViewWindows.h"
#include "app/replay/SessionFileMenu.h"
#include "toolkit/qt/QtDialogView.h"
#include "window/CKESTRADlg.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include <cstdio>
#include <utility>

// Qt's own delivery of a key to the shortcuts (menus' access keys among
// them) before the widget with the focus sees it, as the system's keyboard
// would; exported by Qt Gui for its test library.
Q_GUI_EXPORT bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                               const QString &text, bool autorep, ushort count);

namespace {

// A key pressed and let go, the shortcuts asked first.
void pressKeys(QWidget *to, QKeyCombination keys)
{
    const int key = int(keys.key());
    const Qt::KeyboardModifiers mods = keys.keyboardModifiers();
    const QString text = mods & (Qt::AltModifier | Qt::ControlModifier) ? QString() : QKeySequence(key).toString();
    if (qt_sendShortcutOverrideEvent(to, 0, key, mods, text, false, 1))
        return;
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &release);
}

// "3/1572" → page 3's dialog and 1572; "1049" → the main window and 1049.
tk::Dialog &target(CKESTRADlg &dlg, const QString &where, int *id)
{
    const int slash = where.indexOf(QLatin1Char('/'));
    if (slash < 0) {
        *id = where.toInt();
        return dlg;
    }
    *id = where.mid(slash + 1).toInt();
    // The page is held within 1 and kPageCount, so 0 or a text that is no number (toInt() gives 0)
    // means the first page. "3/1572" gives 3 and then page(2), since the dialog counts its pages
    // from 0.
    const int page = qBound(1, where.left(slash).toInt(), CKESTRADlg::kPageCount);
    return dlg.page(page - 1);
}

} // namespace

ScriptRunner::ScriptRunner(CKESTRADlg &dlg, MainWindowView &view, const QString &script)
    : m_dlg(dlg)
    , m_view(view)
    , m_steps(script.split(QLatin1Char(';'), Qt::SkipEmptyParts))
{
}

void ScriptRunner::start(std::function<void()> afterFirstStep)
{
    m_afterFirstStep = std::move(afterFirstStep);
    QTimer::singleShot(0, this, &ScriptRunner::next);
}

void ScriptRunner::firstStepDone()
{
    if (m_afterFirstStep)
        std::exchange(m_afterFirstStep, {})();
}

void ScriptRunner::next()
{
    if (m_position >= m_steps.size()) {
        firstStepDone();
        return;
    }
    const QString step = m_steps.at(m_position++).trimmed();
    if (step.startsWith(QLatin1String("wait:"))) {
        QTimer::singleShot(step.mid(5).toInt(), this, &ScriptRunner::next);
        firstStepDone();
        return;
    }
    // Steps run from the event loop, so a message box they open does not
    // stop the script: the next step can accept it.
    QTimer::singleShot(0, this, [this, step] { run(step); });
    QTimer::singleShot(50, this, &ScriptRunner::next);
}

void ScriptRunner::run(const QString &step)
{
    const QString verb = step.section(QLatin1Char(':'), 0, 0);
    const QString arg = step.section(QLatin1Char(':'), 1, 1);
    const QString rest = step.section(QLatin1Char(':'), 2);
    int id = 0;
    std::fprintf(stderr, "script: %s\n", qPrintable(step));
    if (verb == QLatin1String("click")) {
        target(m_dlg, arg, &id).userClick(id);
    } else if (verb == QLatin1String("tab")) {
        m_dlg.userTab(IDC_TABS, arg.toInt());
    } else if (verb == QLatin1String("menu")) {
        m_dlg.userMenu(arg.toInt());
    } else if (verb == QLatin1String("syscmd")) {
        m_dlg.userSysCommand(arg.toInt()); // syscmd:16 opens the about box
    } else if (verb == QLatin1String("record") && m_view.sessionMenu()) {
        // record:FILE as 文件 → 开始录像 with the default limits; record:stop
        if (arg == QLatin1String("stop"))
            m_view.sessionMenu()->stopRecording();
        else
            m_view.sessionMenu()->startRecordingTo(step.mid(7), {});
    } else if (verb == QLatin1String("replay") && m_view.sessionMenu()) {
        // replay:FILE as 文件 → 打开录像; replay:close
        if (arg == QLatin1String("close"))
            m_view.sessionMenu()->closeReplay();
        else
            m_view.sessionMenu()->openReplay(step.mid(7));
    } else if (verb == QLatin1String("select")) {
        target(m_dlg, arg, &id).userSelect(id, rest.toInt());
    } else if (verb == QLatin1String("edit")) {
        target(m_dlg, arg, &id).userEdit(id, rest);
    } else if (verb == QLatin1String("spin")) {
        target(m_dlg, arg, &id).userSpin(id, rest.toInt());
    } else if (verb == QLatin1String("dblclick")) {
        // dblclick:PAGE/X,Y
        const QString where = arg.section(QLatin1Char('/'), 1);
        tk::Dialog &d = target(m_dlg, arg.section(QLatin1Char('/'), 0, 0) + QStringLiteral("/0"), &id);
        d.userDoubleClick(where.section(QLatin1Char(','), 0, 0).toDouble(),
                          where.section(QLatin1Char(','), 1, 1).toDouble());
    } else if (verb == QLatin1String("accept")) {
        // Presses the open box's default button (OK), as Enter does.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            if (QAbstractButton *ok = box->defaultButton() ? box->defaultButton() : box->button(QMessageBox::Ok))
                ok->click();
        } else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            dialog->accept();
        }
    } else if (verb == QLatin1String("shot")) {
        QWidget *modal = QApplication::activeModalWidget();
        QPixmap shot = m_view.grab();
        if (modal) {
            // Put the open box on the picture, centred over the window.
            const QPixmap box = modal->grab();
            QPainter painter(&shot);
            painter.drawPixmap((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2, box);
        }
        shot.save(step.mid(5));
    } else if (verb == QLatin1String("shotwin")) {
        // shotwin:monitor:FILE, shotwin:trend:FILE, shotwin:linecheck:FILE or shotwin:history:FILE,
        // a window of the 视图 menu
        if (QWidget *window = m_view.viewWindows().byName(arg))
            window->grab().save(rest);
        else
            std::fprintf(stderr, "script: the window %s is not open\n", qPrintable(arg));
    } else if (verb == QLatin1String("history-open")) {
        // history-open:FILE shows a recording whole in 视图 → 光束历史 and
        // waits until it has been read
        m_view.viewWindows().open(ID_BEAM_HISTORY);
        if (BeamHistoryWindow *history = m_view.viewWindows().beamHistory()) {
            history->openRecording(step.section(QLatin1Char(':'), 1));
            while (history->reading())
                QCoreApplication::processEvents();
        }
    } else if (verb == QLatin1String("history-export")) {
        // history-export:FILE, the beam history's picture as its PNG export writes it
        if (BeamHistoryWindow *history = m_view.viewWindows().beamHistory())
            history->savePicture(step.section(QLatin1Char(':'), 1));
    } else if (verb == QLatin1String("history-cursor")) {
        // history-cursor:X,Y reads the beam history at a point of its picture
        if (BeamHistoryWindow *history = m_view.viewWindows().beamHistory())
            history->showReadingAt(
                QPoint(arg.section(QLatin1Char(','), 0, 0).toInt(), arg.section(QLatin1Char(','), 1, 1).toInt()));
    } else if (verb == QLatin1String("history-zoom")) {
        // history-zoom:FACTOR about the middle of the time shown (below 1 narrower)
        if (BeamHistoryWindow *history = m_view.viewWindows().beamHistory()) {
            const BeamHistoryPicture::Frame f = history->view().frame();
            history->view().zoomAbout((f.fromMs + f.untilMs) / 2, arg.toDouble());
        }
    } else if (verb == QLatin1String("trend-zoom")) {
        // trend-zoom:FACTOR about the middle of the time shown, trend-zoom:reset
        if (TrendWindow *trend = m_view.viewWindows().trend()) {
            const auto [t0, t1] = trend->chart().shownTimes();
            if (arg == QLatin1String("reset"))
                trend->chart().resetZoom();
            else
                trend->chart().zoomAbout((t0 + t1) / 2, arg.toDouble());
        }
    } else if (verb == QLatin1String("trend-markers")) {
        // trend-markers:A,B, each a share (0..1) of the time shown
        if (TrendWindow *trend = m_view.viewWindows().trend()) {
            const auto [t0, t1] = trend->chart().shownTimes();
            const auto at = [&, t0 = t0, t1 = t1](int i) {
                return t0 + std::int64_t(arg.section(QLatin1Char(','), i, i).toDouble() * double(t1 - t0));
            };
            trend->chart().setMarkers(at(0), at(1));
        }
    } else if (verb == QLatin1String("trend-png")) {
        if (TrendWindow *trend = m_view.viewWindows().trend())
            trend->savePicture(step.section(QLatin1Char(':'), 1));
    } else if (verb == QLatin1String("trend-open")) {
        if (TrendWindow *trend = m_view.viewWindows().trend())
            trend->openFile(step.section(QLatin1Char(':'), 1));
    } else if (verb == QLatin1String("trend-show")) {
        // trend-show:FBB ticks a value of the trend window
        if (TrendWindow *trend = m_view.viewWindows().trend())
            trend->showChannelNamed(arg);
    } else if (verb == QLatin1String("trend-cursor")) {
        // trend-cursor:X puts the mouse over the chart, X pixels from its left
        if (TrendWindow *trend = m_view.viewWindows().trend()) {
            QWidget &chart = trend->chart();
            const QPointF at(arg.toInt(), chart.height() / 2);
            QMouseEvent move(QEvent::MouseMove, at, chart.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&chart, &move);
        }
    } else if (verb == QLatin1String("trend-record")) {
        if (TrendWindow *trend = m_view.viewWindows().trend())
            trend->startRecording(step.section(QLatin1Char(':'), 1));
    } else if (verb == QLatin1String("trend-stop")) {
        if (TrendWindow *trend = m_view.viewWindows().trend())
            trend->stopRecording();
    } else if (verb == QLatin1String("monitor-csv")) {
        if (BusMonitorWindow *monitor = m_view.viewWindows().busMonitor())
            monitor->saveCsv(step.section(QLatin1Char(':'), 1));
    } else if (verb == QLatin1String("monitor-filter")) {
        if (BusMonitorWindow *monitor = m_view.viewWindows().busMonitor())
            monitor->setFilter(arg.toInt());
    } else if (verb == QLatin1String("linecheck-start")) {
        // the start button of 视图 → 线路诊断 (menu:32784 opens it)
        if (LineCheckWindow *lineCheck = m_view.viewWindows().lineCheck())
            lineCheck->start();
    } else if (verb == QLatin1String("linecheck-apply")) {
        if (LineCheckWindow *lineCheck = m_view.viewWindows().lineCheck())
            lineCheck->apply();
    } else if (verb == QLatin1String("resize")) {
        // resize:W,H the main window, in logical pixels
        m_view.resize(arg.section(QLatin1Char(','), 0, 0).toInt(), arg.section(QLatin1Char(','), 1, 1).toInt());
    } else if (verb == QLatin1String("key")) {
        // key:Alt+F, key:Ctrl+L … pressed on the window that has the focus
        const QKeySequence keys = QKeySequence::fromString(step.mid(4));
        if (!keys.isEmpty()) {
            if (!QApplication::activeWindow())
                m_view.activateWindow(); // a key goes to the active window
            QWidget *to = QApplication::focusWidget() ? QApplication::focusWidget() : &m_view;
            pressKeys(to, keys[0]);
        }
    } else if (verb == QLatin1String("tooltip")) {
        // tooltip:PAGE/ID or tooltip:ID prints the control's tooltip
        const int slash = arg.indexOf(QLatin1Char('/'));
        tk::QtDialogView *view =
            slash < 0 ? m_view.mainView() : m_view.pageView(qBound(1, arg.left(slash).toInt(), 7) - 1);
        const QWidget *widget = view->widgetFor(arg.mid(slash + 1).toInt());
        std::fprintf(stderr, "tooltip %s: %s\n", qPrintable(arg), widget ? qPrintable(widget->toolTip()) : "(none)");
    } else if (verb == QLatin1String("status")) {
        std::fprintf(stderr, "status: %s | %s\n", qPrintable(m_view.messageStatus()->text()),
                     qPrintable(m_view.lineStatus()->text()));
    } else if (verb == QLatin1String("menushot")) {
        // menushot:FILE the menu open on the screen, if any
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->grab().save(step.mid(9));
        else
            std::fprintf(stderr, "script: no menu is open\n");
    } else if (verb == QLatin1String("quit")) {
        QApplication::exit(0);
    }
    firstStepDone();
}

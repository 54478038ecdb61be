#include "app/gui/MainWindowView.h"

#include "app/monitor/ViewWindows.h"
#include "app/replay/ReplayBar.h"
#include "app/replay/SessionFileMenu.h"
#include "link/Tick.h"
#include "resources/gui/Pictures.h"
#include "toolkit/MenuTemplate.h"
#include "toolkit/Translation.h"
#include "toolkit/qt/QtDialogView.h"
#include "toolkit/qt/QtUi.h"
#include "window/CKESTRADlg.h"

#include <QEvent>
#include <QMenuBar>

MainWindowView::MainWindowView(CKESTRADlg &dlg, tk::QtUi &ui)
    : m_dlg(dlg)
    , m_tick([this] { tick(); }, [&dlg] { return dlg.session().countingTicksAhead(); })
{
    setWindowTitle(tk::tr(dlg.tmpl().caption));
    setWindowIcon(kestraAppIcon());
    m_mainView = new tk::QtDialogView(dlg, this);
    setCentralWidget(m_mainView);

    // The pages lie on the tab control's area, 20 pixels below its top.
    QWidget *area = m_mainView->tabArea();
    const QRect pageRect(0, tk::QtDialogView::kTabStripHeight, area->width(),
                         area->height() - tk::QtDialogView::kTabStripHeight);
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i) {
        auto *view = new tk::QtDialogView(dlg.page(i), area);
        view->setGeometry(pageRect);
        view->setVisible(dlg.page(i).visible());
        m_pageViews[i] = view;
    }
    // The notice stays above the pages' area.
    if (QWidget *notice = m_mainView->widgetFor(IDC_CONNECT_NOTICE))
        notice->raise();

    m_viewWindows = new ViewWindows(dlg, this);
    dlg.setWindowOpener([this](int command) { m_viewWindows->open(command); });
    buildMenu();
    m_mainView->setFixedSize(m_mainView->dialogSize());
    m_replayBar = new ReplayBar(this);
    addToolBar(Qt::TopToolBarArea, m_replayBar);
    connect(m_replayBar, &QToolBar::visibilityChanged, this, [this] { fitSize(); });
    fitSize();
    ui.setMainWindow(this);

    dlg.engine().setTickPacer(&m_tick);

    dlg.setAfterUserAction([this] { updateTicking(); });
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i)
        dlg.page(i).setAfterUserAction([this] { updateTicking(); });
}

MainWindowView::~MainWindowView()
{
    m_dlg.setWindowOpener(nullptr);
    m_dlg.engine().setTickPacer(nullptr);
    delete m_viewWindows; // the windows go before the main window's parts
}

void MainWindowView::fitSize()
{
    const int bar = m_replayBar && m_replayBar->isVisibleTo(this) ? m_replayBar->sizeHint().height() : 0;
    setFixedSize(m_mainView->dialogSize() + QSize(0, menuBar()->sizeHint().height() + bar));
}

void MainWindowView::addSessionMenu()
{
    m_sessionMenu = new SessionFileMenu(m_dlg, this, m_replayBar);
    if (!menuBar()->actions().isEmpty())
        if (QMenu *file = menuBar()->actions().first()->menu())
            m_sessionMenu->addTo(file);
}

void MainWindowView::startTimer()
{
    m_ticking = true;
    updateTicking();
}

void MainWindowView::tick()
{
    m_dlg.OnTimer();
    updateTicking();
}

void MainWindowView::updateTicking()
{
    const bool needed = m_ticking && m_dlg.engine().needsTicks();
    if (needed && !m_tick.isActive())
        m_tick.start();
    else if (!needed && m_tick.isActive())
        m_tick.stop();
    else if (needed)
        m_tick.replan(); // a user's action may have made something due sooner
}

// Another language: the title and the menu are made again in it (the
// dialog views show their own texts again themselves).
void MainWindowView::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(tk::tr(m_dlg.tmpl().caption));
        const QList<QMenu *> old = menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
        menuBar()->clear();
        for (QMenu *menu : old)
            menu->deleteLater(); // the click that chose the language may still be in one
        buildMenu();
    }
    QMainWindow::changeEvent(event);
}

void MainWindowView::buildMenu()
{
    const tk::MenuTemplate *menu = tk::findMenuTemplate(IDR_MENU);
    if (!menu)
        return;
    QMenu *last = nullptr;
    QMenu *first = nullptr;
    for (const tk::MenuPopup &popup : menu->popups) {
        last = menuBar()->addMenu(tk::tr(popup.text));
        if (!first)
            first = last;
        for (const tk::MenuItem &item : popup.items) {
            if (item.command == 0) {
                last->addSeparator();
                continue;
            }
            const int command = item.command;
            QAction *action = last->addAction(tk::tr(item.text), this, [this, command] { m_dlg.userMenu(command); });
            action->setCheckable(item.checkable);
            // Ticks and greyed items follow the window's menu state.
            connect(last, &QMenu::aboutToShow, action, [this, action, command] {
                action->setChecked(m_dlg.menuItem(command).checked);
                action->setEnabled(m_dlg.menuItem(command).enabled);
            });
        }
    }
    if (first && m_sessionMenu)
        m_sessionMenu->addTo(first);
    // The about entry lives in the window's system menu; where the desktop
    // offers no system menu, the help menu carries it too.
    const QString about = tk::tr(tk::loadString(IDS_ABOUTBOX));
    if (last && !about.isEmpty()) {
        last->addSeparator();
        last->addAction(about, this, [this] { m_dlg.userSysCommand(IDM_ABOUTBOX); });
    }
}

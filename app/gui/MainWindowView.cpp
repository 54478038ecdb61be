/*
 * Hosts the scaled dialog with its pages, menu, status bar and replay bar in one main window. The
 * dialog views are built lazily: the first resize of the host widget, or a call to mainView(),
 * builds the main view, whose built signal then creates the page views. User input goes to the
 * dialog object, and updateTicking() afterwards starts, replans or stops the tick according to
 * what the engine needs. A change of language rebuilds the menu and renews the texts in place.
 */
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

#include "app/gui/ControlTips.h"
#include "setting/ProgramSettings.h"
#include "toolkit/Mnemonics.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>

#include <algorithm>
#include <cmath>

namespace {

const QString kWindowKey = QStringLiteral("Main");

// A part of the status bar that gives way in a narrow window: its text is
// cut at the end, and the whole text is its tip.
class StatusText : public QLabel {
public:
    explicit StatusText(QWidget *parent)
        : QLabel(parent)
    {
        // The ignored width keeps a long text from forcing the window wider.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(QPalette::WindowText));
        // Only the drawing is shortened; text() stays whole, and the cut is worked out again at
        // every paint for the current width.
        painter.drawText(room, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

} // namespace

MainWindowView::MainWindowView(CKESTRADlg &dlg, tk::QtUi &ui)
    : m_dlg(dlg)
    , m_tick([this] { tick(); }, [&dlg] { return dlg.session().countingTicksAhead(); })
{
    showTitle();
    dlg.setTitleObserver([this] { showTitle(); });
    setWindowIcon(kestraAppIcon());
    m_host = new QWidget(this);
    m_host->installEventFilter(this);
    setCentralWidget(m_host);
    m_mainView = new tk::QtDialogView(dlg, m_host, tk::QtDialogView::Build::WhenNeeded);
    // Read before rescale() sets any scale; every later scale is a ratio to this size.
    m_baseSize = m_mainView->dialogSize();
    // Must be connected before anything builds the main view, or the page views would never be
    // created.
    connect(m_mainView, &tk::QtDialogView::built, this, &MainWindowView::addPageViews);

    m_viewWindows = new ViewWindows(dlg, this);
    dlg.setWindowOpener([this](int command) { m_viewWindows->open(command); });
    buildMenu();
    addShortcuts();
    m_replayBar = new ReplayBar(this);
    addToolBar(Qt::TopToolBarArea, m_replayBar);
    buildStatusBar();
    // sizeForScale() adds the heights of the menu, replay and status bars, so these have to exist
    // by now.
    setMinimumSize(sizeForScale(kSmallestScale));
    resize(sizeForScale(1.0));
    ui.setMainWindow(this);

    dlg.engine().setTickPacer(&m_tick);

    // An action in the dialog or on a page can give the engine work or end it, so each one
    // rechecks the tick.
    dlg.setAfterUserAction([this] { updateTicking(); });
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i)
        dlg.page(i).setAfterUserAction([this] { updateTicking(); });
}

// None of the pages shows before the curtain is connected.
void MainWindowView::addPageViews()
{
    QWidget *area = m_mainView->tabArea();
    for (int i = 0; i < CKESTRADlg::kPageCount; ++i) {
        auto *view = new tk::QtDialogView(m_dlg.page(i), area, tk::QtDialogView::Build::WhenNeeded);
        view->setScale(m_mainView->scale());
        view->setGeometry(m_mainView->pageRect());
        view->setVisible(m_dlg.page(i).visible());
        // Connected ahead of ensureBuilt() below, so that a page built at once gets its tips too.
        // A hidden page is built later and gets them then.
        connect(view, &tk::QtDialogView::built, this, [view] { applyControlTips(*view); });
        if (m_dlg.page(i).visible())
            view->ensureBuilt();
        m_pageViews[i] = view;
    }
    // The notice stays above the pages' area.
    if (QWidget *notice = m_mainView->widgetFor(IDC_CONNECT_NOTICE))
        notice->raise();
    applyControlTips(*m_mainView);
}

tk::QtDialogView *MainWindowView::mainView() const
{
    m_mainView->ensureBuilt();
    return m_mainView;
}

tk::QtDialogView *MainWindowView::pageView(int index) const
{
    // Called for its side effect: building the main view fills m_pageViews, which is read next.
    mainView();
    tk::QtDialogView *view = m_pageViews[index];
    view->ensureBuilt();
    return view;
}

MainWindowView::~MainWindowView()
{
    m_dlg.setTitleObserver(nullptr);
    m_dlg.setWindowOpener(nullptr);
    // The pacer is a member of this window, so the engine must drop the pointer before the member
    // is destroyed.
    m_dlg.engine().setTickPacer(nullptr);
    delete m_viewWindows; // the windows go before the main window's parts
}

// The caption, and the parameter file while the pages show one offline.
void MainWindowView::showTitle()
{
    const QString offline = m_dlg.offlineText();
    const QString caption = tk::tr(m_dlg.tmpl().caption);
    setWindowTitle(offline.isEmpty() ? caption : caption + QStringLiteral(" — ") + tk::tr(offline));
}

QSize MainWindowView::chromeSize() const
{
    // isVisibleTo() also counts a bar that will show once the window does, so the result holds
    // before the first show.
    const int bar = m_replayBar && m_replayBar->isVisibleTo(this) ? m_replayBar->sizeHint().height() : 0;
    const int status = statusBar()->isVisibleTo(this) ? statusBar()->sizeHint().height() : 0;
    return QSize(0, menuBar()->sizeHint().height() + bar + status);
}

QSize MainWindowView::sizeForScale(double scale) const
{
    // Only the layout scales; the bars keep their height. With a base of 600 x 400 and 50 of bars,
    // scale 1.5 gives 900 x 650.
    return QSize(int(std::lround(m_baseSize.width() * scale)), int(std::lround(m_baseSize.height() * scale))) +
           chromeSize();
}

double MainWindowView::layoutScale() const
{
    // The tighter direction decides. A host of 1200 x 600 over a base of 600 x 400 allows 2.0
    // across but 1.5 down, so the scale is 1.5 and rescale() leaves 150 free on either side.
    return std::min(double(m_host->width()) / m_baseSize.width(), double(m_host->height()) / m_baseSize.height());
}

// The layout is scaled as one to the room it has and centred in it; the
// pages on the tab area with it.
void MainWindowView::rescale()
{
    // The lower bound keeps the scale positive while the host has little or no size.
    const double scale = std::max(0.3, layoutScale());
    m_mainView->setScale(scale);
    // Comes after setScale(), because addPageViews() copies the main view's scale, and before the
    // loop, because the loop needs the page views to exist.
    m_mainView->ensureBuilt();
    for (tk::QtDialogView *view : m_pageViews) {
        view->setScale(scale);
        view->setGeometry(m_mainView->pageRect());
    }
    const QSize shown = m_mainView->size();
    m_mainView->move((m_host->width() - shown.width()) / 2, (m_host->height() - shown.height()) / 2);
}

bool MainWindowView::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed; passing it on below leaves the host's normal handling intact.
    if (watched == m_host && event->type() == QEvent::Resize)
        rescale();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindowView::openFitting()
{
    const QScreen *screen = this->screen();
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
    QSize wanted = sizeForScale(1.0);
    // A negative x means that no usable position is known and the window is to be centred.
    QPoint at(-1, -1);
    if (const auto kept = ProgramSettings::windowGeometry(m_dlg.settingDir(), kWindowKey)) {
        wanted = kept->size();
        // A kept corner outside the available area, for instance after a change of screen, is
        // dropped, while the kept size is still used.
        if (free.contains(kept->topLeft()))
            at = kept->topLeft();
    }
    // The frame around the window (its title bar) takes room of its own.
    const QSize frame = frameGeometry().size() - geometry().size();
    // Before the window is shown its frame may measure zero, so at least 8 by 32 is set aside for
    // it.
    const QSize room = free.size() - QSize(std::max(frame.width(), 8), std::max(frame.height(), 32));
    if (wanted.width() > room.width() || wanted.height() > room.height()) {
        // The bars are taken off before scaling and added again by sizeForScale(). With a base of
        // 600 x 400, bars of 50, a wanted size of 1200 x 850 and room for 900 x 650, the layout is
        // 1200 x 800 at scale 2. It must shrink by 0.75, which gives scale 1.5 and a window of 900
        // x 650.
        const QSize layout = wanted - chromeSize();
        const double scale = std::min(double(room.width()) / layout.width(),
                                      double(room.height() - chromeSize().height()) / layout.height());
        wanted =
            sizeForScale(std::max(kSmallestScale, scale * std::min(double(layout.width()) / m_baseSize.width(),
                                                                   double(layout.height()) / m_baseSize.height())));
    }
    // A screen smaller still (a high scale on a small one) takes a smaller
    // layout rather than a window it cannot show whole.
    setMinimumSize(minimumSize().boundedTo(room));
    resize(wanted.boundedTo(room).expandedTo(minimumSize()));
    // The 32 again stands for the title bar: 600 high in 768 free starts (768 - 600 - 32) / 2 = 68
    // from the top.
    if (at.x() < 0)
        at = free.topLeft() + QPoint((free.width() - width()) / 2, (free.height() - height() - 32) / 2);
    // Holds the left and top edges inside the free area, so the title bar stays within reach.
    move(at.x() < free.left() ? free.left() : at.x(), at.y() < free.top() ? free.top() : at.y());
}

void MainWindowView::closeEvent(QCloseEvent *event)
{
    // pos() includes the frame and size() does not, matching the move() and resize() with which
    // openFitting() restores them.
    const FileWriteResult result =
        ProgramSettings::saveWindowGeometry(m_dlg.settingDir(), kWindowKey, QRect(pos(), size()));
    // A failed save is only logged; the window closes all the same.
    if (!result)
        m_dlg.log().LogLine(QStringLiteral("无法保存窗口位置：%1（%2）").arg(result.path(), result.causeText()));
    QMainWindow::closeEvent(event);
}

void MainWindowView::buildStatusBar()
{
    m_messageStatus = new StatusText(statusBar());
    m_lineStatus = new StatusText(statusBar());
    m_lineStatus->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The stretch factors share the width 3 to 2 between message and line state, as the labels ask
    // for no width of their own.
    statusBar()->addWidget(m_messageStatus, 3);
    statusBar()->addPermanentWidget(m_lineStatus, 2);
    m_dlg.statusLine().setListener([this] { showStatus(); });
    showStatus();
}

void MainWindowView::showStatus()
{
    m_lineStatus->setText(tk::tr(m_dlg.statusLine().line()));
    m_lineStatus->setToolTip(tk::tr("串口、地址、波特率、校验与刷新方式") + QLatin1Char('\n') + m_lineStatus->text());
    // Line breaks become spaces so that the message fits the single line of the bar.
    m_messageStatus->setText(tk::tr(m_dlg.statusLine().message()).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    m_messageStatus->setToolTip(m_messageStatus->text());
    // A step that runs in one go (the report) shows before it starts.
    m_messageStatus->repaint();
}

// Keys for the frequent commands; the menu items show theirs.
void MainWindowView::addShortcuts()
{
    auto add = [this](const QKeySequence &keys, auto action) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_L), [this] {
        m_dlg.userClick(IDC_CONNECT);
        updateTicking();
    });
    add(QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        m_dlg.userClick(IDC_AUTO_ADDRESS);
        updateTicking();
    });
    // Sampling on the measurement page, while it is shown.
    add(QKeySequence(Qt::Key_F5), [this] {
        // F5 is taken by the whole window, so the check keeps it from starting sampling on a
        // hidden page.
        if (m_dlg.page(0).visible())
            m_dlg.page(0).userClick(1007);
        updateTicking();
    });
}

namespace {

QKeySequence shortcutOf(int command)
{
    switch (command) {
    case ID_READ_ALL: return QKeySequence(Qt::CTRL | Qt::Key_R);
    case ID_SAVE_PARAMETERS: return QKeySequence::Save;
    case ID_IMPORT_PARAMETERS: return QKeySequence::Open;
    case ID_REPORT: return QKeySequence(Qt::CTRL | Qt::Key_P);
    case ID_EXIT: return QKeySequence(Qt::CTRL | Qt::Key_Q);
    case ID_HELP_FILE: return QKeySequence::HelpContents;
    // An empty sequence leaves the menu item without a shortcut.
    default: return {};
    }
}

} // namespace

void MainWindowView::addMnemonics()
{
    QString taken;
    for (QAction *popup : menuBar()->actions()) {
        // The letter is chosen from the English of the stored source text, since the shown text
        // may be in either language.
        const QString chinese = popup->property("kestraText").toString();
        popup->setText(tk::withMnemonic(popup->text(), tk::english(chinese), &taken));
        QMenu *menu = popup->menu();
        if (!menu)
            continue;
        // Letters need to be unique only within one open menu, so each menu starts with none
        // taken, apart from those of the menu bar.
        QString takenInMenu;
        for (QAction *item : menu->actions()) {
            if (item->isSeparator())
                continue;
            QString source = item->property("kestraText").toString();
            // Entries added without the property, such as the about entry, fall back to the text
            // they show.
            if (source.isEmpty())
                source = item->text();
            // The language's own name has no Latin letter: C, for Chinese.
            const QString letters = source == QStringLiteral("中文") ? QStringLiteral("Chinese") : tk::english(source);
            item->setText(tk::withMnemonic(item->text(), letters, &takenInMenu));
        }
    }
}

void MainWindowView::addSessionMenu()
{
    // The constructor has built the menu before this object exists, so its entries are added here;
    // later rebuilds add them in buildMenu().
    m_sessionMenu = new SessionFileMenu(m_dlg, this, m_replayBar);
    if (!menuBar()->actions().isEmpty())
        if (QMenu *file = menuBar()->actions().first()->menu())
            m_sessionMenu->addTo(file);
    // Run again so that the entries just added get letters too.
    addMnemonics();
}

void MainWindowView::startTimer()
{
    // Only permits ticking; the timer itself starts when the engine has something to wait for.
    m_ticking = true;
    updateTicking();
}

void MainWindowView::tick()
{
    m_dlg.OnTimer();
    // The work just done may have been the last, in which case the tick stops here.
    updateTicking();
}

void MainWindowView::updateTicking()
{
    // Ticking needs both the permission from startTimer() and pending work in the engine, so an
    // idle program has no timer running.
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
        showTitle();
        // Collected before buildMenu() adds the new menus, so only the old ones are deleted.
        // clear() removes their actions from the bar but leaves the menus as its children.
        const QList<QMenu *> old = menuBar()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly);
        menuBar()->clear();
        for (QMenu *menu : old)
            menu->deleteLater(); // the click that chose the language may still be in one
        buildMenu();
        // Views not built yet are skipped, because their built signal applies the tips in the
        // language then current.
        for (tk::QtDialogView *view : m_pageViews)
            if (view && view->isBuilt())
                applyControlTips(*view);
        if (m_mainView->isBuilt())
            applyControlTips(*m_mainView);
        showStatus();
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
        // Keeps the untranslated text, from which addMnemonics() derives the letter whatever
        // language is shown.
        last->menuAction()->setProperty("kestraText", QString::fromUtf8(popup.text));
        if (!first)
            first = last;
        for (const tk::MenuItem &item : popup.items) {
            // Command 0 marks a separator in the template.
            if (item.command == 0) {
                last->addSeparator();
                continue;
            }
            const int command = item.command;
            QAction *action = last->addAction(tk::tr(item.text), this, [this, command] { m_dlg.userMenu(command); });
            action->setCheckable(item.checkable);
            action->setProperty("kestraText", QString::fromUtf8(item.text));
            action->setShortcut(shortcutOf(command));
            // Ticks and greyed items follow the window's menu state.
            connect(last, &QMenu::aboutToShow, action, [this, action, command] {
                // Read each time the menu opens, so the dialog need not report changes of its menu
                // state.
                action->setChecked(m_dlg.menuItem(command).checked);
                action->setEnabled(m_dlg.menuItem(command).enabled);
            });
        }
    }
    // Still null when the constructor builds the menu; set when a change of language rebuilds it.
    if (first && m_sessionMenu)
        m_sessionMenu->addTo(first);
    // The about entry lives in the window's system menu; where the desktop
    // offers no system menu, the help menu carries it too.
    const QString about = tk::tr(tk::loadString(IDS_ABOUTBOX));
    if (last && !about.isEmpty()) {
        last->addSeparator();
        last->addAction(about, this, [this] { m_dlg.userSysCommand(IDM_ABOUTBOX); });
    }
    // Comes last, so that the session and about entries are present when the letters are shared
    // out.
    addMnemonics();
}

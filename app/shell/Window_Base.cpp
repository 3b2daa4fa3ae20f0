/*
 * Frames tabbed pages in a window without a system border and lets pages travel between such
 * windows. A register shared by the windows names the pages a drop may bring in. The filter on the
 * tab bar arms a tear-off on a press; once the mouse leaves the bar, tearOffMove takes the tab out
 * and runs a drag. tabDragEvent of the window below then inserts the page, or openInNewWindow
 * gives it a window. m_secondary marks these extra windows, and m_maximized records that a window
 * fills the screen, apart from Qt's own window state.
 */
#include "Window_Base.h"
#include <MimeData.h>
#include "PageCatalog.h"
#include "ShellQuestion.h"
#include "TabBar.h"
#include "TabRules.h"
#include "TqScrollArea.h"
#include "Widget_Cpu.h"
#include "Widget_TabBar.h"
#include "Widget_TabWidget.h"
#include "Widget_TitleBar.h"
#include "Window_Main.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <VideoWindow.h>
#include <Widget_Account_Lock.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

// One pointer for the whole program; the destructor clears it when that window goes.
Window_Main* Window_Base::mainwindow = nullptr;

namespace {

const QString kTabDragType = QStringLiteral("tab-drag-data");
using TabDragMime = MimeData<Window_Base::TabDragData>;

// A static inside the function exists from the first call on, whatever the order in which other
// statics are set up.
QList<QWidget*>& registerList()
{
    static QList<QWidget*> pages;
    return pages;
}

QList<QRect> tabRects(const TabBar* bar)
{
    QList<QRect> rects;
    for (int i = 0; i < bar->count(); ++i)
        rects << bar->tabRect(i);
    return rects;
}

// The tabs that never leave the main window.
bool pinnedToMain(const QWidget* page)
{
    return page
           && (page->objectName() == QLatin1String("controlpanel") || page->objectName() == QLatin1String("alarm"));
}

} // namespace

Window_Base::Window_Base(QWidget* parent)
    : QFrame(parent)
    , m_layout(new QVBoxLayout(this))
    , m_titleBar(new Widget_TitleBar(nullptr))
    , m_tabWidget(new Widget_TabWidget(nullptr))
    , m_tabBar(m_tabWidget->tabBar())
    , m_pageArea(new QFrame(nullptr))
    , m_sizeGroup(new QActionGroup(this))
    , m_fullScreen(new QAction(LoadStringFromID(1295), this))
    , m_1024768(new QAction(LoadStringFromID(1293), this))
    , m_12801024(new QAction(LoadStringFromID(1294), this))
    , m_sizeMenu(new QMenu(this))
{
    setWindowFlags(Qt::FramelessWindowHint);
    // Its pages show live and recorded video, and the main window shows as
    // the layout is restored, before a wall's tiles open.
    VideoWindow::prepare(this);
    // The group just collects the actions; setActionChecked keeps a single one checked.
    m_sizeGroup->setExclusive(false);
    // setSubWindowFlag relies on the 1024 x 768 action being first in the menu.
    for (QAction* a : {m_1024768, m_12801024, m_fullScreen}) {
        a->setCheckable(true);
        m_sizeGroup->addAction(a);
        m_sizeMenu->addAction(a);
    }
    m_tabBar->installEventFilter(this);
    m_tabWidget->tabRow()->setCornerWidget(new Widget_Cpu);

    auto* scroll = new TqScrollArea(this);
    m_pageArea->setObjectName("pagearea");
    auto* pageLayout = new QVBoxLayout(m_pageArea);
    pageLayout->setSpacing(0);
    // The bottom band is where the main window's folded status dock lies.
    pageLayout->setContentsMargins(0, 0, 0, 29);
    pageLayout->addWidget(m_titleBar);
    pageLayout->addWidget(m_tabWidget);
    scroll->setWidget(m_pageArea);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(scroll, 1);
    setObjectName("basewindow");

    connect(m_titleBar->minButton(), &QToolButton::clicked, this, &Window_Base::showMinResponse);
    connect(m_titleBar->maxButton(), &QToolButton::clicked, this, &Window_Base::MaxButtonClicked);
    connect(m_titleBar, &Widget_TitleBar::maxWindowRequest, this, &Window_Base::MaxButtonClicked);
    connect(m_titleBar->closeButton(), &QToolButton::clicked, this, &Window_Base::CloseButtonClicked);
    connect(m_titleBar->lockButton(), &QToolButton::clicked, this, &Window_Base::LockButtonClicked);
    connect(m_titleBar, &Widget_TitleBar::moveWindowRequest, this, &Window_Base::MoveWindow);
    connect(m_1024768, &QAction::triggered, this, &Window_Base::show1024768Response);
    connect(m_12801024, &QAction::triggered, this, &Window_Base::show12801024Response);
    connect(m_fullScreen, &QAction::triggered, this, &Window_Base::showFullScreenResponse);
    connect(m_tabWidget, &Widget_TabWidget::widgetRemoved, this, &Window_Base::tabClosed);
}

Window_Base::~Window_Base()
{
    // Pages still held here (an overflow entry of a window that lost its
    // last tab) die with the window; each leaves the register as it goes.
    if (static_cast<Window_Base*>(mainwindow) == this)
        mainwindow = nullptr;
}

QList<QWidget*> Window_Base::pageRegister()
{
    return registerList();
}

void Window_Base::registerPage(QWidget* page)
{
    if (!page || registerList().contains(page))
        return;
    registerList().append(page);
    // A destroyed page drops out by itself. The pointer is only compared here, as the page is
    // already being torn down.
    QObject::connect(page, &QObject::destroyed, [page] { registerList().removeAll(page); });
}

void Window_Base::unregisterPage(QWidget* page)
{
    registerList().removeAll(page);
}

bool Window_Base::isRegistered(const QWidget* page)
{
    return page && registerList().contains(const_cast<QWidget*>(page));
}

void Window_Base::addTab(QWidget* page, const QIcon& icon, const QString& title)
{
    m_tabWidget->addTab(page, icon, title);
}

void Window_Base::addActionToTabMenu(QWidget* page, const QIcon& icon, const QString& title)
{
    m_tabWidget->addActionToMenu(page, icon, title);
}

void Window_Base::addMenuBar(QMenuBar* menuBar)
{
    m_titleBar->insertMenuBar(menuBar);
}

QRect Window_Base::checkArea()
{
    // The cursor's screen counts, not the window's. Three pixels less at the right and bottom keep
    // a window corner placed at the limit in view; without a screen the result is an invalid
    // rectangle.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().adjusted(0, 0, -3, -3) : QRect();
}

// Must run before the window is shown, as changing window flags hides it. Closing then destroys
// the window, and the bottom band goes because it serves the main window's dock.
void Window_Base::setSubWindowFlag()
{
    setGeometry(QRect(QCursor::pos(), QSize(1024, 768)));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    m_pageArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_secondary = true;
    m_titleBar->minButton()->hide();
    if (QWidget* corner = m_tabWidget->tabRow()->cornerWidget())
        corner->hide();
    setActionChecked(m_sizeMenu->actions().first());
}

void Window_Base::setActionChecked(QAction* action)
{
    const QList<QAction*> actions = m_sizeGroup->actions();
    // Blocked so that setting the states sends no signals. The chosen action is also disabled, so
    // the size in use cannot be chosen again.
    for (QAction* a : actions)
        a->blockSignals(true);
    for (QAction* a : actions) {
        a->setChecked(a == action);
        a->setEnabled(a != action);
    }
    for (QAction* a : actions)
        a->blockSignals(false);
}

void Window_Base::refreshMinButton()
{
    m_titleBar->minButton()->setVisible(!m_maximized && !m_secondary);
}

void Window_Base::relayoutTabs()
{
    // An empty tab added and taken away makes the bar lay its tabs out for
    // the new width.
    const QSignalBlocker quiet(m_tabBar);
    m_tabBar->removeTab(m_tabBar->addTab(QString()));
}

void Window_Base::showMinResponse()
{
    showMinimized();
}

void Window_Base::MaxButtonClicked()
{
    if (!m_secondary) {
        showMaxResponse();
        return;
    }
    QToolButton* button = m_titleBar->maxButton();
    m_sizeMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Switches between the available screen area and the saved geometry. The state is kept in
// m_maximized because setGeometry does not put the window into Qt's maximized state.
void Window_Base::showMaxResponse()
{
    if (m_maximized) {
        m_maximized = false;
        // A saved size other than 1280 x 1024 gets the limit for 1024 x 768.
        if (m_savedGeometry.size() == QSize(1280, 1024)) {
            m_tabWidget->setTabWidthLimit(1050);
            setActionChecked(m_12801024);
        } else {
            m_tabWidget->setTabWidthLimit(811);
            setActionChecked(m_1024768);
        }
        // Reads the limit, so it must follow setTabWidthLimit.
        m_tabWidget->TitlebarTooLong();
        setGeometry(m_savedGeometry);
    } else {
        m_maximized = true;
        m_savedGeometry = geometry();
        QScreen* screen = this->screen();
        if (screen)
            setGeometry(screen->availableGeometry());
        setActionChecked(m_fullScreen);
    }
    refreshMinButton();
    relayoutTabs();
}

void Window_Base::showNormalSize(const QSize& size, int widthLimit, QAction* action)
{
    setGeometry(QRect(normalGeometry().topLeft(), size));
    m_maximized = false;
    refreshMinButton();
    showNormal();
    m_tabWidget->setTabWidthLimit(widthLimit);
    m_tabWidget->TitlebarTooLong();
    setActionChecked(action);
}

void Window_Base::show1024768Response()
{
    showNormalSize(QSize(1024, 768), 811, m_1024768);
}

void Window_Base::show12801024Response()
{
    showNormalSize(QSize(1280, 1024), 1050, m_12801024);
}

void Window_Base::showFullScreenResponse()
{
    // The menu entry is disabled while the window is maximized, so from the menu this toggle
    // enlarges.
    showMaxResponse();
}

void Window_Base::MoveWindow(QPoint delta)
{
    if (m_maximized)
        return;
    QPoint target = pos() + delta;
    const QRect area = checkArea();
    // Limits the top left corner, not the whole window. With the area's right edge at 1916, a
    // target of x = 2000 becomes 1916; the left is not limited, and y does not fall below 0.
    if (!area.contains(target)) {
        target.setX(qMin(target.x(), area.right()));
        target.setY(qMax(qMin(target.y(), area.bottom()), 0));
    }
    move(target);
}

void Window_Base::LockButtonClicked()
{
    auto* lock = new Widget_Account_Lock;
    Dialog_Base dialog(lock, LoadStringFromID(1303));
    // Closing is barred before exec() starts its own event loop, and the flag is lifted when the
    // loop has ended.
    dialog.m_bCloseLocked = true;
    dialog.setWindowStaysOnTopHint(true);
    dialog.activateWindow();
    dialog.raise();
    lock->setDefaultFouce();
    dialog.setCloseEnabled(false);
    dialog.exec();
    dialog.m_bCloseLocked = false;
}

void Window_Base::CloseButtonClicked()
{
    if (!m_secondary) {
        emit closeWindowRequest();
        return;
    }
    closeSubWindow();
}

// Asks one question for the pages that are busy, stops them on consent and then deletes the pages,
// including those in the overflow menu, since the stack holds both kinds.
void Window_Base::closeSubWindow()
{
    QList<QWidget*> pages;
    m_tabWidget->getAllPages(pages);
    QList<QWidget*> previewing;
    QWidget* playback = nullptr;
    QWidget* localPlayback = nullptr;
    for (QWidget* page : pages) {
        const QString name = page->objectName();
        if (name == QLatin1String("mainview") && PageCatalog::isBusy(page))
            previewing << page;
        else if (name == QLatin1String("playback"))
            playback = page;
        else if (name == QLatin1String("localplayback"))
            localPlayback = page;
    }
    const bool playing = playback && PageCatalog::isBusy(playback);
    // A busy local playback alone asks nothing; it matters for the choice of text when live views
    // run without remote playback.
    if (!previewing.isEmpty() || playing) {
        QString question;
        if (!previewing.isEmpty() && playing)
            question = LoadStringFromID(1296);
        else if (!previewing.isEmpty() && localPlayback && PageCatalog::isBusy(localPlayback))
            question = LoadStringFromID(1297);
        else if (previewing.isEmpty())
            question = LoadStringFromID(1299);
        else
            question = LoadStringFromID(1298);
        if (ShellQuestion::ask(question) != 0)
            return;
        for (QWidget* page : previewing)
            PageCatalog::stopBusy(page);
        if (playing)
            PageCatalog::stopBusy(playback);
    }
    // Pages do not go back to the main window: they end with this window.
    for (QWidget* page : pages) {
        // Off the register first, so that no drop can accept a page about to go. Detaching it
        // takes it out of the stack before it is deleted.
        unregisterPage(page);
        page->setParent(nullptr);
        delete page;
    }
    close();
}

void Window_Base::tabClosed(QWidget* page)
{
    if (!page)
        return;
    if (page->objectName() == QLatin1String("alarm")) {
        // The status dock shown as a tab goes back to the bottom band.
        if (auto* main = qobject_cast<Window_Main*>(this))
            main->redockAlarm();
        return;
    }
    if (isRegistered(page)) {
        unregisterPage(page);
        page->setParent(nullptr);
        delete page;
    }
    if (m_tabBar->count() == 0)
        close();
}

Window_Base* Window_Base::openInNewWindow(QWidget* page, const QIcon& icon, const QString& title)
{
    auto* window = new Window_Base(nullptr);
    window->setSubWindowFlag();
    // addTab makes the page current and so runs PageCatalog::becameCurrent; the host is set before
    // that.
    PageCatalog::setHost(page, window);
    window->addTab(page, icon, title);
    // Opened at the cursor, a 1024 x 768 window near the bottom of a
    // 1080-line screen ran off it with its tool bar: the whole window is
    // kept within the available area of the cursor's screen.
    const QRect area = checkArea();
    if (area.isValid()) {
        // A window larger than the area is shrunk first, or the upper bound below would fall under
        // the lower one. In an area from 0 to 1036, a window 768 high at y = 700 moves up to 1036
        // + 1 - 768 = 269.
        QRect frame(window->pos(), window->size().boundedTo(area.size()));
        frame.moveLeft(qBound(area.left(), frame.left(), area.right() + 1 - frame.width()));
        frame.moveTop(qBound(area.top(), frame.top(), area.bottom() + 1 - frame.height()));
        window->setGeometry(frame);
    }
    window->show();
    return window;
}

// Presses are noted but passed on, so the bar still selects tabs. Drag events go to tabDragEvent,
// whose result decides whether the bar sees them.
bool Window_Base::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_tabBar)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        m_tearOffArmed = false;
        m_pressedPage = nullptr;
        if (press->buttons() & Qt::LeftButton) {
            const QPoint pos = press->position().toPoint();
            for (int i = 0; i < m_tabBar->count(); ++i) {
                if (m_tabBar->tabRect(i).contains(pos)) {
                    m_tearOffArmed = true;
                    // The page is kept, not the index, which changes when tabs are moved or
                    // removed.
                    m_pressedPage = m_tabBar->pageAt(i);
                    break;
                }
            }
        }
        return false;
    }
    case QEvent::MouseMove:
        return tearOffMove(static_cast<QMouseEvent*>(event)->position().toPoint());
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        return tabDragEvent(event);
    default:
        return false;
    }
}

// Returning true hides the move from the bar. While the mouse stays within the bar, moves pass
// through and the bar handles them itself.
bool Window_Base::tearOffMove(const QPoint& pos)
{
    if (!m_tearOffArmed)
        return false;
    if (pos.x() >= 0 && pos.x() <= m_tabBar->width() && pos.y() >= 0 && pos.y() <= m_tabBar->height())
        return false;
    if (!m_secondary && (pinnedToMain(m_pressedPage) || m_tabBar->count() == 1))
        return true; // stays armed: later moves of this press are refused too

    // The drag swallows the real button release. This made-up one ends the press in the bar before
    // its tab disappears.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pos), m_tabBar->mapToGlobal(QPointF(pos)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_tabBar, &release);
    m_tearOffArmed = false;

    const int index = m_tabBar->indexOfPage(m_pressedPage);
    if (index < 0)
        return false;
    QWidget* page = m_pressedPage;
    // Icon and title are copied now because the tab is removed before the drag runs.
    m_dragData = TabDragData{page, m_tabBar->tabIcon(index), m_tabBar->tabText(index)};

    auto* drag = new QDrag(this);
    drag->setPixmap(page->grab().scaledToHeight(400, Qt::FastTransformation));
    auto* mime = new TabDragMime;
    mime->setData(kTabDragType, m_dragData);
    drag->setMimeData(mime);

    // With release false there is no question and no signal, and a busy page is not stopped.
    m_tabWidget->removeTab(index, false);
    if (m_secondary && m_tabBar->count() == 0) {
        // Destroyed once the drag is over (delete-on-close defers it).
        hide();
    }
    // exec() runs an event loop in which further events may reach this window, so a local copy is
    // used afterwards.
    const TabDragData dragged = m_dragData;
    const Qt::DropAction result = drag->exec(Qt::MoveAction);
    // No window took the page, so it gets one of its own at the cursor.
    if (result == Qt::IgnoreAction && dragged.page)
        openInNewWindow(dragged.page, dragged.icon, dragged.title);
    if (m_secondary && m_tabBar->count() == 0)
        close();
    return false;
}

bool Window_Base::tabDragEvent(QEvent* event)
{
    // A leave event is not a QDropEvent and must be handled before the cast; enter and move events
    // derive from it.
    if (event->type() == QEvent::DragLeave) {
        m_tabBar->setindicator(-2);
        return false;
    }
    auto* dropEvent = static_cast<QDropEvent*>(event);
    // Only this process's own tab drags are taken, and only for a page the
    // main window made.
    const TabDragMime* mime = TabDragMime::from(dropEvent->mimeData());
    const TabDragData* data = mime ? mime->data(kTabDragType) : nullptr;
    // Foreign drags are refused on enter and move. Returning true keeps them from the bar's own
    // handling too.
    if (!data || !data->page || !isRegistered(data->page)) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)
            dropEvent->ignore();
        return event->type() != QEvent::DragLeave;
    }
    const int x = dropEvent->position().toPoint().x();
    switch (event->type()) {
    case QEvent::DragEnter:
        dropEvent->setDropAction(Qt::MoveAction);
        dropEvent->accept();
        return true;
    case QEvent::DragMove:
        m_tabBar->setindicator(-2);
        m_tabBar->setindicator(TabRules::indicatorPosition(tabRects(m_tabBar), x));
        dropEvent->accept();
        return true;
    case QEvent::Drop: {
        // Copied because data points into the drag's mime object.
        const TabDragData dropped = *data;
        // Worked out before the insertion changes the tab rectangles.
        const int index = TabRules::dropIndex(tabRects(m_tabBar), x);
        PageCatalog::setHost(dropped.page, this);
        m_tabWidget->insertTab(index, dropped.page, dropped.icon, dropped.title);
        m_tabBar->setindicator(-2);
        // This action is what exec() returns to the window the page came from; after an ignored
        // drop that window would open a new one.
        dropEvent->setDropAction(Qt::MoveAction);
        dropEvent->accept();
        return true;
    }
    default:
        return false;
    }
}

/*
 * Couples a tab bar to a stack of pages, with the bar in the lead: a change of the current tab
 * reaches setWidget, which raises the page attached to that tab. insertTab is the way in for a new
 * page, for an overflow entry and for a page that merely has to come forward. Tabs without room
 * leave through moveTabsToFit and moveToMenu, and return through showHideTab. The bar's signals
 * are blocked while tabs are inserted, measured or moved out, so insertTab finishes by selecting
 * the page itself.
 */
#include "Widget_TabWidget.h"
#include "PageCatalog.h"
#include "ShellQuestion.h"
#include "TabBar.h"
#include "TabMenuEntry.h"
#include "TabRules.h"
#include "Widget_TabBar.h"

#include <CXmlLanguage.h>

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Goes by object name, so a page needs its name before the row first overflows. A null page is not
// kept.
bool alwaysKept(const QWidget* page)
{
    return page
           && (page->objectName() == QLatin1String("controlpanel") || page->objectName() == QLatin1String("alarm"));
}

} // namespace

Widget_TabWidget::Widget_TabWidget(QWidget* parent)
    : QWidget(parent)
    , m_tabRow(new Widget_TabBar(this))
    , m_stack(new QStackedWidget(this))
    , m_layout(new QVBoxLayout(this))
    , m_tabBar(m_tabRow->tabBar())
{
    m_tabBar->setIconSize(QSize(32, 32));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The tab row keeps its own height whatever the window's size or the
    // page's wishes: every pixel left goes to the page.
    m_tabRow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_layout->addWidget(m_tabRow);
    m_layout->addWidget(m_stack, 1);
    connect(m_tabBar, &QTabBar::tabCloseRequested, this, qOverload<int>(&Widget_TabWidget::removeTab));
    connect(m_tabBar, &QTabBar::currentChanged, this, &Widget_TabWidget::setWidget);
    connect(m_tabRow, &Widget_TabBar::entryTriggered, this, qOverload<QAction*>(&Widget_TabWidget::showHideTab));
}

void Widget_TabWidget::addTab(QWidget* page, const QIcon& icon, const QString& title)
{
    insertTab(-1, page, icon, title);
}

// An index out of range, such as the -1 from addTab, appends. A page that has a tab already is
// just made current, and the index, icon and title passed are ignored.
void Widget_TabWidget::insertTab(int index, QWidget* page, const QIcon& icon, const QString& title)
{
    if (!page)
        return;
    QMenu* menu = m_tabRow->menu();
    if (m_stack->indexOf(page) < 0) {
        m_stack->addWidget(page);
    } else {
        const int existing = m_tabBar->indexOfPage(page);
        if (existing >= 0) {
            m_tabBar->setCurrentIndex(existing);
            return;
        }
        for (QAction* action : menu->actions()) {
            if (action->data().value<TabMenuEntry>().page == page) {
                menu->removeAction(action);
                // The call may come from this very action's trigger through showHideTab, so its
                // deletion waits for the event loop.
                action->deleteLater();
                break;
            }
        }
    }

    int at;
    {
        // The page becomes current below, once the row has made room.
        const QSignalBlocker quiet(m_tabBar);
        at = m_tabBar->insertTab(index, icon, title);
        m_tabBar->setPage(at, page);
    }

    if (m_tabBar->count() < 2) {
        m_tabRow->overflowButton()->hide();
    } else if (m_tabBar->totalTabWidth() < m_tabBar->width()) {
        if (menu->isEmpty())
            m_tabRow->overflowButton()->hide();
    } else {
        // The new page is passed as one to keep, so that room is made at the cost of other tabs.
        // The bar's present width is the limit here, while TitlebarTooLong uses the one set from
        // outside.
        moveTabsToFit(page, m_tabBar->width());
        m_tabRow->overflowButton()->show();
    }

    const int current = m_tabBar->indexOfPage(page);
    // The first tab of an empty bar became current while signals were blocked. setCurrentIndex
    // would then change nothing and emit nothing, so the page is raised directly.
    if (m_tabBar->currentIndex() == current)
        setWidget(current);
    else
        m_tabBar->setCurrentIndex(current);
}

QList<bool> Widget_TabWidget::keptTabs(const QWidget* alsoKeep) const
{
    QList<bool> keep;
    for (int i = 0; i < m_tabBar->count(); ++i) {
        QWidget* page = m_tabBar->pageAt(i);
        keep << (alwaysKept(page) || page == alsoKeep);
    }
    return keep;
}

void Widget_TabWidget::moveTabsToFit(const QWidget* alsoKeep, int limit)
{
    QList<int> widths;
    for (int i = 0; i < m_tabBar->count(); ++i)
        widths << m_tabBar->tabRect(i).width();
    const QList<int> moves = TabRules::movesToFit(widths, keptTabs(alsoKeep), limit);
    // The indices name tabs of the list before any move; each earlier move
    // shifts later tabs one to the left.
    QList<QWidget*> pages;
    for (int index : moves)
        pages << m_tabBar->pageAt(index);
    if (!pages.isEmpty())
        m_tabRow->rememberOrder();
    // Taking out the current tab makes the bar select another. With signals blocked this does not
    // flip the stack through pages; the callers settle the selection afterwards.
    const QSignalBlocker quiet(m_tabBar);
    for (QWidget* page : pages)
        moveToMenu(m_tabBar->indexOfPage(page));
}

void Widget_TabWidget::moveToMenu(int index)
{
    if (index < 0)
        return;
    // Icon, text and width are read while the tab still exists. removeTab later compares the width
    // with the free room to bring the page back.
    QAction* action = m_tabRow->makeEntry(this, m_tabBar->pageAt(index), m_tabBar->tabIcon(index),
                                          m_tabBar->tabText(index), m_tabBar->tabRect(index).width());
    m_tabRow->menu()->addAction(action);
    m_tabBar->removeTab(index);
}

void Widget_TabWidget::TitlebarTooLong()
{
    if (m_tabBar->count() < 2)
        return;
    QWidget* current = m_tabBar->pageAt(m_tabBar->currentIndex());
    if (m_tabBar->totalTabWidth() < m_widthLimit) {
        if (m_tabRow->menu()->isEmpty())
            m_tabRow->overflowButton()->hide();
        return;
    }
    moveTabsToFit(current, m_widthLimit);
    m_tabRow->overflowButton()->show();
    const int index = m_tabBar->indexOfPage(current);
    if (index >= 0 && index != m_tabBar->currentIndex())
        m_tabBar->setCurrentIndex(index);
}

void Widget_TabWidget::showHideTab()
{
    showHideTab(qobject_cast<QAction*>(sender()));
}

void Widget_TabWidget::showHideTab(QAction* action)
{
    if (!action)
        return;
    const TabMenuEntry entry = action->data().value<TabMenuEntry>();
    if (!entry.page)
        return;
    // insertTab takes the page's entry out of the menu.
    insertTab(-1, entry.page, action->icon(), action->text());
}

void Widget_TabWidget::addActionToMenu(QWidget* page, const QIcon& icon, const QString& title)
{
    if (!page)
        return;
    int width;
    {
        const QSignalBlocker quiet(m_tabBar);
        // A short-lived tab measures the width this icon and title take in the bar.
        const int probe = m_tabBar->addTab(icon, title);
        width = m_tabBar->tabRect(probe).width();
        m_tabBar->removeTab(probe);
    }
    m_tabRow->menu()->addAction(m_tabRow->makeEntry(this, page, icon, title, width));
    if (m_stack->indexOf(page) < 0)
        m_stack->addWidget(page);
    m_tabRow->overflowButton()->show();
}

// With three tabs, the second menu entry gives 3 + 1 = 4, which is no valid index for the tab bar.
int Widget_TabWidget::indexOf(QWidget* page) const
{
    const int tab = m_tabBar->indexOfPage(page);
    if (tab >= 0)
        return tab;
    const QList<QAction*> entries = m_tabRow->menu()->actions();
    for (int i = 0; i < entries.size(); ++i)
        if (entries[i]->data().value<TabMenuEntry>().page == page)
            return m_tabBar->count() + i;
    return -1;
}

void Widget_TabWidget::getAllPages(QList<QWidget*>& pages) const
{
    for (int i = 0; i < m_stack->count(); ++i)
        pages << m_stack->widget(i);
}

void Widget_TabWidget::removeTab(int index)
{
    removeTab(index, true);
}

void Widget_TabWidget::removeTab(int index, bool release)
{
    QWidget* page = m_tabBar->pageAt(index);
    if (page && page->objectName() == QLatin1String("controlpanel"))
        return;
    if (release && PageCatalog::isBusy(page)) {
        const PageCatalog::Entry* kind = PageCatalog::find(page->objectName());
        if (ShellQuestion::ask(kind ? LoadStringFromID(kind->closeQuestion) : QString()) != 0)
            return;
        PageCatalog::stopBusy(page);
    }
    if (!page || m_stack->indexOf(page) < 0)
        return;
    // This takes the page out of the stack without deleting it; that is left to the receiver of
    // widgetRemoved, or a drag carries the page on.
    m_stack->removeWidget(page);
    m_tabBar->removeTab(index);

    QMenu* menu = m_tabRow->menu();
    const int count = m_tabBar->count();
    if (count > 0 && !menu->isEmpty()) {
        // right() is the last pixel inside the tab: in a bar 500 wide with the last tab ending at
        // 399, 100 pixels are free, so an entry of 99 returns and one of 100 does not.
        const int room = m_tabBar->width() - 1 - m_tabBar->tabRect(count - 1).right();
        QAction* first = menu->actions().first();
        if (first->data().value<TabMenuEntry>().width < room)
            showHideTab(first);
        m_tabRow->overflowButton()->setVisible(!menu->isEmpty());
    }
    if (release)
        emit widgetRemoved(page);
}

void Widget_TabWidget::setWidget(int index)
{
    // The bar reports -1 when its last tab goes.
    if (index < 0)
        return;
    QWidget* page = m_tabBar->pageAt(index);
    if (!page)
        return;
    m_stack->setCurrentWidget(page);
    PageCatalog::becameCurrent(page);
}

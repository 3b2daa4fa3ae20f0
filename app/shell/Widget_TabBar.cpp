/*
 * Moves tabs between a tab bar and an overflow menu as the row changes width. A resize leads to
 * narrow() or widen(); TabRules decides from plain widths how many tabs move, and these methods
 * carry it out. A page in the menu is represented by an action that holds the page and its tab
 * width, enough to rebuild the tab later. m_order links the two directions: narrow() must record
 * it before removing tabs, because widen() finds each page's place from it.
 */
#include "Widget_TabBar.h"
#include "TabBar.h"
#include "TabMenuEntry.h"
#include "TabRules.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QResizeEvent>
#include <QToolButton>

Widget_TabBar::Widget_TabBar(QWidget* parent)
    : QFrame(parent)
    , m_menu(new QMenu(this))
    , m_tabBar(new TabBar(this))
    , m_button(new QToolButton(this))
    , m_layout(new QHBoxLayout(this))
{
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    m_button->setMenu(m_menu);
    m_button->setStyleSheet("QToolButton{border:0px;padding:0px;margin:1px; min-height:40px;}");
    m_button->hide();

    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->addWidget(m_tabBar, 1);
    m_layout->addStretch(0);
    m_layout->addWidget(m_button);
    setObjectName("widget_tabbar");
    setAutoFillBackground(true);

    // Without scroll buttons or shortened titles the tabs keep their full width, so too many of
    // them show up as a measurable overflow in narrow().
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    // The menu reports whichever of its actions is triggered, so entries need no connection of
    // their own while they are in it.
    connect(m_menu, &QMenu::triggered, this, &Widget_TabBar::entryTriggered);
}

void Widget_TabBar::setCornerWidget(QWidget* widget)
{
    // The old widget only leaves the layout; it is neither deleted nor hidden here. A null
    // argument just empties the place.
    if (m_corner)
        m_layout->removeWidget(m_corner);
    m_corner = widget;
    if (widget)
        m_layout->addWidget(widget);
}

QAction* Widget_TabBar::makeEntry(QObject* parent, QWidget* page, const QIcon& icon, const QString& title,
                                  int width)
{
    auto* action = new QAction(icon, title, parent);
    action->setData(QVariant::fromValue(TabMenuEntry{width, page}));
    return action;
}

void Widget_TabBar::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // An event without an old size falls back on the last size seen. That starts at -1, so a first
    // resize to 800 counts as widening.
    const int oldWidth = event->oldSize() == QSize(-1, -1) ? m_lastSize.width() : event->oldSize().width();
    m_lastSize = event->size();
    const int newWidth = event->size().width();
    if (newWidth < oldWidth) {
        narrow();
    } else if (newWidth > oldWidth) {
        widen();
    } else {
        m_button->setVisible(!m_menu->isEmpty());
    }
}

void Widget_TabBar::narrow()
{
    const int count = m_tabBar->count();
    if (count == 0)
        return;
    const int current = m_tabBar->currentIndex();
    // right() is the last pixel inside a tab, hence the + 1: a last tab at 300 with width 100 ends
    // at 400, and a bar of 350 overflows by 50.
    const int extent = current == count - 1 ? m_tabBar->totalTabWidth()
                                            : m_tabBar->tabRect(count - 1).right() + 1;
    const int overflow = extent - m_tabBar->width();
    if (overflow <= 0)
        return;
    rememberOrder();
    QList<int> widths;
    for (int i = 0; i < count; ++i)
        widths << m_tabBar->tabRect(i).width();
    // Decided on the widths before any tab moves, so the loop cannot depend
    // on a bar whose layout is still changing.
    for (int index : TabRules::narrowingTakes(widths, current, overflow)) {
        // Each removal shifts the tabs to its right, so the indexes stay valid only when they come
        // from right to left. Page, icon, text and width must be read before the tab goes.
        QWidget* page = m_tabBar->pageAt(index);
        QAction* action = makeEntry(this, page, m_tabBar->tabIcon(index), m_tabBar->tabText(index),
                                    m_tabBar->tabRect(index).width());
        const QList<QAction*> entries = m_menu->actions();
        // Inserting at the top leaves the tab taken last, the leftmost, as the first entry, which
        // is the first to come back.
        m_menu->insertAction(entries.isEmpty() ? nullptr : entries.first(), action);
        m_tabBar->removeTab(index);
    }
    m_button->setVisible(!m_menu->isEmpty());
}

void Widget_TabBar::rememberOrder()
{
    QList<QWidget*> tabs;
    for (int i = 0; i < m_tabBar->count(); ++i)
        tabs << m_tabBar->pageAt(i);
    QList<QWidget*> menuPages;
    for (QAction* a : m_menu->actions())
        menuPages << a->data().value<TabMenuEntry>().page;
    // The tabs as they stand now (the operator may have moved them); a page
    // of the menu follows the tab it followed before.
    QList<QPointer<QWidget>> order;
    for (QWidget* page : tabs)
        order << page;
    // Example: the old order is A B C D with C in the menu, and the tabs now stand B A D. The walk
    // passes A and B, then puts C behind B, giving B C A D.
    QWidget* before = nullptr;
    for (const QPointer<QWidget>& page : std::as_const(m_order)) {
        if (!page)
            continue;
        if (tabs.contains(page.data())) {
            before = page;
        } else if (menuPages.contains(page.data())) {
            // With no earlier page to follow, this stays 0 and the page goes to the front.
            int at = 0;
            for (int i = 0; i < order.size(); ++i)
                if (order[i] == before)
                    at = i + 1;
            order.insert(at, page);
            before = page;
        }
    }
    // Pages the old order did not know, such as ones put straight into the menu, go to the end.
    for (QWidget* page : menuPages)
        if (!order.contains(page))
            order << page;
    m_order = order;
}

int Widget_TabBar::returnIndex(const QWidget* page) const
{
    const qsizetype at = m_order.indexOf(const_cast<QWidget*>(page));
    // A page that was never recorded becomes the last tab.
    if (at < 0)
        return m_tabBar->count();
    // In the order B C A D with tabs B A D, C finds B at 0 and returns to 1. If B has no tab
    // either, the search runs out and C becomes the first tab. Pages deleted since then are null
    // and are passed over.
    for (qsizetype i = at - 1; i >= 0; --i) {
        const int tab = m_order[i] ? m_tabBar->indexOfPage(m_order[i]) : -1;
        if (tab >= 0)
            return tab + 1;
    }
    return 0;
}

void Widget_TabBar::widen()
{
    if (m_menu->isEmpty()) {
        m_button->hide();
        return;
    }
    const int count = m_tabBar->count();
    const int lastRight = count > 0 ? m_tabBar->tabRect(count - 1).right() + 1 : 0;
    const int room = m_tabBar->width() - lastRight;
    // This is a copy of the menu's list, so removing actions in the loop below does not shift the
    // entries.
    const QList<QAction*> entries = m_menu->actions();
    QList<int> widths;
    for (QAction* a : entries)
        widths << a->data().value<TabMenuEntry>().width;
    const int back = TabRules::wideningTakes(widths, room);
    // The page stack and the current tab stay as they are; each page takes
    // its old place among the tabs, however it went into the menu.
    const QSignalBlocker quiet(m_tabBar);
    for (int i = 0; i < back; ++i) {
        QAction* action = entries[i];
        const TabMenuEntry entry = action->data().value<TabMenuEntry>();
        const int index = m_tabBar->insertTab(returnIndex(entry.page), action->icon(), action->text());
        // The page must be attached before the next round, because returnIndex() looks for
        // neighbours by page.
        m_tabBar->setPage(index, entry.page);
        m_menu->removeAction(action);
        // Removing an action from the menu does not free it; the deletion waits for the event
        // loop.
        action->deleteLater();
    }
    m_button->setVisible(!m_menu->isEmpty());
}

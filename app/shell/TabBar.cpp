/*
 * Keeps tabs, their pages and a drop mark together. A page travels as a void pointer in its tab's
 * data, so a moved tab keeps its page and indexOfPage has to search by pointer; the bar does not
 * own the pages. The mark is a plain child widget placed by setindicator.
 */
#include "TabBar.h"

TabBar::TabBar(QWidget* parent)
    : QTabBar(parent)
    , m_indicator(new QWidget(this))
{
    setExpanding(false);
    setMovable(true);
    setTabsClosable(true);
    setObjectName("tabbar");
    setAcceptDrops(true);
    setDrawBase(false);
    m_indicator->setFixedSize(3, 38);
    m_indicator->setStyleSheet(
        "background-color: qlineargradient(spread:pad, x1:1, y1:0, x2:1, y2:1,stop:0 rgba(72, 216, 0, "
        "255),stop:0.414773 rgba(254, 255, 0, 255),stop:0.636364 rgba(255, 247, 0, 255),stop:1 rgba(77, "
        "232, 0, 255));");
    m_indicator->hide();
}

void TabBar::setindicator(int position)
{
    if (position == -2) {
        m_indicator->hide();
        return;
    }
    // The mark stands at the tab's right edge: a tab at x 100, 80 wide, puts it at 180.
    const int x = position == -1 ? 0 : tabRect(position).x() + tabRect(position).width();
    m_indicator->move(x, 3);
    m_indicator->raise();
    m_indicator->show();
}

// A bar changed while hidden, whose tab sizes were already read, tells its
// layout nothing when it is shown: the row would keep the height of a bar
// without tabs.
void TabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    updateGeometry();
}

void TabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    updateGeometry();
}

QWidget* TabBar::pageAt(int index) const
{
    const QVariant data = tabData(index);
    // A tab never given a page holds an invalid variant, which is told apart here by its type.
    if (data.metaType().id() != QMetaType::VoidStar)
        return nullptr;
    return static_cast<QWidget*>(data.value<void*>());
}

int TabBar::indexOfPage(const QWidget* page) const
{
    // Without this check a null page would match the first tab that carries none.
    if (!page)
        return -1;
    for (int i = 0; i < count(); ++i)
        if (pageAt(i) == page)
            return i;
    return -1;
}

void TabBar::setPage(int index, QWidget* page)
{
    setTabData(index, QVariant::fromValue(static_cast<void*>(page)));
}

int TabBar::totalTabWidth() const
{
    int total = 0;
    for (int i = 0; i < count(); ++i)
        total += tabRect(i).width();
    return total;
}

QSize TabBar::minimumSizeHint() const
{
    return QSize(0, QTabBar::minimumSizeHint().height());
}

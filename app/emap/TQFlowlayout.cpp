/*
 * Flows items into rows, with doLayout serving both to measure and to place. heightForWidth runs
 * it without moving anything and setGeometry runs it again to set the positions, so the height
 * reported and the rows shown follow the same arithmetic. Spacing is resolved for each item by
 * gap, which falls back through several sources when no fixed value was given.
 */
#include "TQFlowlayout.h"

#include <QWidget>

TQFlowlayout::TQFlowlayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

TQFlowlayout::TQFlowlayout(int margin, int hSpacing, int vSpacing)
    : m_hSpace(hSpacing)
    , m_vSpace(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

TQFlowlayout::~TQFlowlayout()
{
    // The layout owns its items, and takeAt returns null once the list is empty, which ends the
    // loop. Deleting an item leaves its widget alive.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void TQFlowlayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

int TQFlowlayout::count() const
{
    return int(m_items.size());
}

QLayoutItem* TQFlowlayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem* TQFlowlayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations TQFlowlayout::expandingDirections() const
{
    // No direction is claimed, so the layout does not ask for space beyond its size hint.
    return {};
}

bool TQFlowlayout::hasHeightForWidth() const
{
    return true;
}

int TQFlowlayout::heightForWidth(int width) const
{
    return doLayout(QRect(0, 0, width, 0), false);
}

void TQFlowlayout::setGeometry(const QRect& rect)
{
    // The base class stores the rectangle that geometry() reports.
    QLayout::setGeometry(rect);
    doLayout(rect, true);
}

QSize TQFlowlayout::sizeHint() const
{
    return minimumSize();
}

QSize TQFlowlayout::minimumSize() const
{
    // Big enough for the largest item alone, not for a row. Items of at least 50 x 20 and 30 x 40
    // give 50 x 40, and a left margin of 9 makes that 68 x 58.
    QSize size(-1, -1);
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->minimumSize());
    int left = 0;
    getContentsMargins(&left, nullptr, nullptr, nullptr);
    return size + QSize(2 * left, 2 * left);
}

int TQFlowlayout::horizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : smartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int TQFlowlayout::verticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : smartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int TQFlowlayout::smartSpacing(QStyle::PixelMetric metric) const
{
    // A layout's parent is either a widget, whose style is asked, or an outer layout, whose
    // spacing is taken over. With no parent yet the answer is -1, meaning unknown.
    QObject* owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(owner)->spacing();
}

int TQFlowlayout::gap(int stored, QStyle::PixelMetric metric, const QLayoutItem* item,
                      Qt::Orientation orientation) const
{
    // The first source that knows wins: the fixed spacing, then the parent, then the style of the
    // item's own widget. An item without a widget, such as a spacer, ends with 0.
    if (stored >= 0)
        return stored;
    const int fromParent = smartSpacing(metric);
    if (fromParent != -1)
        return fromParent;
    const QWidget* widget = item->widget();
    if (!widget)
        return 0;
    return widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, orientation);
}

int TQFlowlayout::doLayout(const QRect& rect, bool move) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const int x0 = rect.x() + left;
    // The last pixel column inside the margin: x 0, width 100 and no margin give 99.
    const int rightEdge = rect.x() + rect.width() - 1 - right;
    int x = x0;
    int y = rect.y() + top;
    int rowHeight = 0;

    for (QLayoutItem* item : m_items) {
        const QSize hint = item->sizeHint();
        const int spaceX = gap(m_hSpace, QStyle::PM_LayoutHorizontalSpacing, item, Qt::Horizontal);
        const int spaceY = gap(m_vSpace, QStyle::PM_LayoutVerticalSpacing, item, Qt::Vertical);
        // The first item of a row stays there however wide it is.
        if (x + hint.width() > rightEdge && rowHeight > 0) {
            // With a right edge of 99, items 40 wide and spacing 10, the second runs from 50 to 90
            // and stays, while the third would reach 140 and opens a new row. A rowHeight of 0
            // marks a row that has no height yet.
            x = x0;
            y += rowHeight + spaceY;
            rowHeight = 0;
        }
        if (move)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x += hint.width() + spaceX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // Subtracting rect.y() turns the lower edge into a height that doesn't depend on where the
    // layout sits.
    return y + rowHeight - rect.y() + bottom;
}

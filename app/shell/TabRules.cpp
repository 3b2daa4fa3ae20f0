/*
 * Decides on plain numbers which tabs leave or rejoin the row and where a dragged one lands; no
 * function keeps state or touches a widget. dropIndex and indicatorPosition share tabAt and
 * rightOfCentre, so both split a tab at the same pixel.
 */
#include "TabRules.h"

#include <numeric>

namespace TabRules {

namespace {

int sum(const QList<int>& widths)
{
    return std::accumulate(widths.cbegin(), widths.cend(), 0);
}

int tabAt(const QList<QRect>& tabs, int x)
{
    for (int i = 0; i < tabs.size(); ++i)
        if (x >= tabs[i].left() && x <= tabs[i].right())
            return i;
    return -1;
}

bool rightOfCentre(const QRect& tab, int x)
{
    return x >= tab.left() + tab.width() / 2;
}

} // namespace

QList<int> movesToFit(const QList<int>& widths, const QList<bool>& keep, int limit)
{
    QList<int> moved;
    QList<int> remaining = widths;
    QList<int> original;
    for (int i = 0; i < widths.size(); ++i)
        original << i;
    int i = 0;
    // Reaching limit exactly still counts as too wide. Widths 100, 100, 100 with the first kept
    // and limit 250 move index 1 and leave 200.
    while (i < remaining.size() && sum(remaining) >= limit && remaining.size() >= 2) {
        if (keep.value(original[i], false)) {
            ++i;
            continue;
        }
        // The next tab slides into this index.
        moved << original[i];
        remaining.removeAt(i);
        original.removeAt(i);
    }
    return moved;
}

QList<int> narrowingTakes(QList<int> widths, int current, int overflow)
{
    QList<int> taken;
    while (overflow > 0 && !widths.isEmpty()) {
        int index = widths.size() - 1;
        // Widths 80, 90, 100 with current 2 and overflow 120 give 1, then 0: after the first
        // removal current becomes 1.
        if (index == current)
            --index;
        if (index < 0)
            break;
        taken << index;
        overflow -= widths[index];
        widths.removeAt(index);
        if (index < current)
            --current;
    }
    return taken;
}

int wideningTakes(const QList<int>& entryWidths, int room)
{
    int count = 0;
    for (int width : entryWidths) {
        // Stops at the first misfit, even if a later entry is narrower: 50, 70, 40 in room 100
        // gives 1.
        if (width > room)
            break;
        room -= width;
        ++count;
    }
    return count;
}

int dropIndex(const QList<QRect>& tabs, int x)
{
    if (tabs.isEmpty() || x > tabs.last().right())
        return -1;
    if (x <= tabs.first().left())
        return 0;
    const int i = tabAt(tabs, x);
    if (i < 0)
        return -1;
    return rightOfCentre(tabs[i], x) ? i + 1 : i;
}

int indicatorPosition(const QList<QRect>& tabs, int x)
{
    if (tabs.isEmpty())
        return -2;
    if (x > tabs.last().right())
        return tabs.size() - 1;
    if (x <= tabs.first().left())
        return -1;
    const int i = tabAt(tabs, x);
    if (i < 0)
        return -2;
    // One less than dropIndex: on index 1 spanning 100 to 199, x 150 gives 1 here and 2 there.
    return rightOfCentre(tabs[i], x) ? i : i - 1;
}

} // namespace TabRules

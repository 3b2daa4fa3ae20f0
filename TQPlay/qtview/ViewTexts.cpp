/*
 * Keeps a copy of each used OSD slot, converted to Qt types, and draws the copies over a view.
 * update() refreshes a slot only when its place or removal count differs; any() and paint() read
 * the copies alone, so changed settings show only after an update().
 */
#include "ViewTexts.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

// With H 600, top 560 and bottom 590, the box starts at 10 in Qt's coordinates and is 30 high.
void ViewTexts::update(const TQRenderSettings& settings, int H)
{
    for (int i = 0; i < TQ_OSD_SLOTS; ++i) {
        Shown& t = m_texts[i];
        if (!settings.osdUsed[i]) {
            // Forgetting the slot makes its next use read the item anew, even at the same place.
            t.shown = false;
            continue;
        }
        const __osd_info_t& item = settings.osd[i];
        if (t.shown && t.left == item.left && t.top == item.top && t.removals == settings.osdRemovals[i])
            continue;
        t.shown = true;
        t.removals = settings.osdRemovals[i];
        t.left = item.left;
        t.top = item.top;
        // The items' rectangles have their origin at the bottom left.
        t.box = QRect(item.left, H - item.bottom, item.right - item.left, item.bottom - item.top);
        t.text = QString::fromUtf8(item.text);
        t.font = QFont(QString::fromUtf8(item.fontName));
        // setPointSize() needs a positive size; otherwise the font keeps its default one.
        if (item.fontSize > 0)
            t.font.setPointSize(item.fontSize);
        t.color = QColor(item.red, item.green, item.blue);
    }
}

bool ViewTexts::any() const
{
    return std::any_of(std::begin(m_texts), std::end(m_texts), [](const Shown& t) { return t.shown; });
}

void ViewTexts::paint(QPainter& painter) const
{
    for (const Shown& t : m_texts) {
        if (!t.shown)
            continue;
        painter.setFont(t.font);
        painter.setPen(t.color);
        painter.drawText(t.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
    }
}

// What an operator test reads of the live wall on screen: its cells in the
// order the eye reads them, and whether a cell's pixels show a picture.
#pragma once

#include <PreviewVideoFrame.h>

#include <QImage>
#include <QList>
#include <QSet>
#include <QWidget>

#include <algorithm>

// The wall's cells on screen, row by row.
inline QList<PreviewVideoFrame*> cellsOnScreen(QWidget* main)
{
    QList<PreviewVideoFrame*> cells;
    for (PreviewVideoFrame* c : main->findChildren<PreviewVideoFrame*>())
        if (c->isVisible() && !c->visibleRegion().isEmpty())
            cells << c;
    std::sort(cells.begin(), cells.end(), [](QWidget* a, QWidget* b) {
        const QPoint pa = a->mapToGlobal(QPoint(0, 0)), pb = b->mapToGlobal(QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return cells;
}

// A picture, not a background: the idle tile is one colour (with a logo at
// most in a few), a decoded picture has many.
inline bool showsPicture(const QImage& tile)
{
    QSet<QRgb> colours;
    for (int y = 4; y < tile.height() - 4; y += 3)
        for (int x = 4; x < tile.width() - 4; x += 3)
            colours.insert(tile.pixel(x, y) & 0xF0F0F0);
    return colours.size() > 24;
}

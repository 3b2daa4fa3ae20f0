// The rectangle of one region of interest as the operator edits it on the
// preview: drawn by a drag where no region is, moved by its inside and
// resized by its edges and corners, kept inside the preview. No widget: the
// page feeds it the mouse and draws it, and tables test it alone.
//
// The rectangle's edges are inclusive preview pixels (an empty one has right
// = left - 1); the device keeps x, y, width and height on a 704 x 576 grid.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class RoiRectEditor
{
public:
    static constexpr int GridWidth = 704;
    static constexpr int GridHeight = 576;
    // A grip is this many pixels wide along each edge.
    static constexpr int Grip = 10;

    enum Mode { None = 0, Move = 5, Left = 6, Top = 7, TopLeft = 8, Right = 9, TopRight = 11, Bottom = 13,
                BottomLeft = 14, BottomRight = 17 };

    void setArea(QSize area) { m_area = area; }

    // A region as the device keeps it; its edges on the preview.
    void show(const QRect& grid);
    // The region to store: the device's own values while the operator did
    // not move or resize it, else the rectangle (normalised) on the grid.
    QRect grid() const;
    bool moved() const { return m_moved; }
    bool exists() const { return m_exists; }
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }
    int mode() const { return m_mode; }

    // The grip a press at `at` takes of the rectangle shown.
    int gripAt(QPoint at) const;
    // A press inside the region answers true: the operator edits it.
    bool press(QPoint at);
    // True when the rectangle changed (the preview draws it again).
    bool move(QPoint at);
    void release();

private:
    QSize m_area{375, 300};
    QRect m_grid;
    bool m_moved = false;
    bool m_exists = false;
    int m_left = 0, m_top = 0, m_right = -1, m_bottom = -1;
    int m_mode = None;
    QPoint m_last;
    int m_savedWidth = 0, m_savedHeight = 0;
};

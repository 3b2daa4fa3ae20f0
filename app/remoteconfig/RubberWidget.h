// The cell-grid region editor a page lays over its live preview (motion
// area, image-control area, region of interest). A click toggles the cell
// under it; a drag toggles every cell of the rectangle from the press point
// once, and when the rectangle shrinks the cells of the strips it left are
// toggled back. The widget draws nothing: the page draws the grid and the
// selected cells from mask in its overlay and repaints on DragMouseMove().
//
// mask: cell n is bit n % 8 of byte n / 8, least significant bit first; the
// grid has at most 1600 cells. The sizes 200 x 200 and 201 x 201 mark a
// device whose region is no grid: the widget keeps its mask and ignores the
// mouse.
#pragma once

#include <QPoint>
#include <QWidget>

class QRect;

class RubberWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaskBytes = 200;
    static constexpr int MaxCells = MaskBytes * 8;

    RubberWidget(QWidget* parent, int rows, int columns);

    // Takes the device's grid size and mask; without a mask the old one stays.
    void RegionAreaInit(const uchar* mask, int rows, int columns);
    void ClearAllArea();
    void SetAllArea();
    void RegionAreaClicked(const QPoint& point);
    // The cell under a point, -1 for none (also for a grid without rows or
    // columns).
    int HitTest(const QPoint& point) const;
    void RegionAreaSetting(const QRect& rect);
    bool SetClearPoints(const QRect& rect);
    void ClearSpecRgion(const QPoint& from, const QPoint& to);

    int rows() const { return m_rows; }
    int columns() const { return m_columns; }
    bool selected(int cell) const;

    uchar mask[MaskBytes] = {};

signals:
    void DragMouseMove();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // No grid to edit: the device's fixed-zone sizes, or no rows or columns.
    bool noGrid() const;
    void toggle(int cell);

    uchar m_dragMarks[MaskBytes] = {};
    bool m_pressed = false;
    int m_rows;
    int m_columns;
    QPoint m_pressPoint;
    QPoint m_lastCorner{-1, -1};
};

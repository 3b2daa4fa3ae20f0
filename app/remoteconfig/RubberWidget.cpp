/*
 * Edits a bit mask of grid cells with the mouse. A press or a move turns points into cell numbers
 * with HitTest and flips cells with toggle, which also marks them in m_dragMarks. The marks tell
 * which cells the present drag has flipped: a growing rectangle skips them, a shrinking one flips
 * them back, and the release forgets them. m_lastCorner keeps the previous rectangle's lower right
 * corner, against which the next move is judged.
 */
#include "RubberWidget.h"

#include <QMouseEvent>
#include <QRect>

#include <algorithm>
#include <cstring>

namespace {
bool fixedZones(int rows, int columns)
{
    return (rows == 200 && columns == 200) || (rows == 201 && columns == 201);
}
} // namespace

RubberWidget::RubberWidget(QWidget* parent, int rows, int columns)
    : QWidget(parent), m_rows(rows), m_columns(columns)
{
}

bool RubberWidget::noGrid() const
{
    return fixedZones(m_rows, m_columns) || m_rows <= 0 || m_columns <= 0;
}

bool RubberWidget::selected(int cell) const
{
    return cell >= 0 && cell < MaxCells && (mask[cell / 8] >> (cell % 8)) & 1;
}

void RubberWidget::toggle(int cell)
{
    // HitTest's -1 and cells past the end of the mask stop here, so callers pass its result on
    // unchecked.
    if (cell < 0 || cell >= MaxCells)
        return;
    mask[cell / 8] ^= uchar(1u << (cell % 8));
    m_dragMarks[cell / 8] |= uchar(1u << (cell % 8));
}

void RubberWidget::RegionAreaInit(const uchar* source, int rows, int columns)
{
    m_rows = rows;
    m_columns = columns;
    if (fixedZones(rows, columns))
        return;
    if (!source)
        return;
    // A grid of 18 x 22 reads 396 / 8 + 1 = 50 bytes, which source must hold; the rest of the mask
    // is zeroed below.
    const int bytes = rows > 0 && columns > 0 ? int(std::min<qint64>(qint64(rows) * columns / 8 + 1, MaskBytes)) : 0;
    if (bytes > 0)
        std::memcpy(mask, source, size_t(bytes));
    std::memset(mask + bytes, 0, size_t(MaskBytes - bytes));
}

void RubberWidget::ClearAllArea()
{
    std::memset(mask, 0, sizeof mask);
    // A mark left on a cleared cell would make a shrinking drag flip that cell on.
    std::memset(m_dragMarks, 0, sizeof m_dragMarks);
}

void RubberWidget::SetAllArea()
{
    std::memset(mask, 0xFF, sizeof mask);
}

int RubberWidget::HitTest(const QPoint& point) const
{
    const qint64 w = width();
    const qint64 h = height();
    if (m_rows <= 0 || m_columns <= 0 || w <= 0 || h <= 0)
        return -1;
    const qint64 x = point.x();
    const qint64 y = point.y();
    if (x <= 0 || y <= 0 || y > h || x > w)
        return -1;
    // Row r holds r * h / rows < y <= (r + 1) * h / rows: a point on a line
    // belongs to the cell above or left of it. Counted in whole numbers so
    // that a point on a line never falls to the next cell by rounding.
    const int row = int((y * m_rows - 1) / h);
    // With 10 columns over 100 pixels, x = 10 gives 99 / 100 = column 0 and x = 11 gives 109 / 100
    // = column 1.
    const int column = int((x * m_columns - 1) / w);
    return row * m_columns + column;
}

void RubberWidget::RegionAreaClicked(const QPoint& point)
{
    if (noGrid())
        return;
    toggle(HitTest(point));
}

void RubberWidget::mousePressEvent(QMouseEvent* event)
{
    if (noGrid())
        return;
    m_pressed = true;
    m_pressPoint = event->position().toPoint();
    toggle(HitTest(m_pressPoint));
}

void RubberWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (noGrid() || !m_pressed)
        return;
    QPoint at = event->position().toPoint();
    // HitTest takes 0 and below as outside, so a drag past the left or top edge is held at 1 and
    // still reaches the first cells.
    at.setX(std::max(at.x(), 1));
    at.setY(std::max(at.y(), 1));
    RegionAreaSetting(QRect(m_pressPoint, at).normalized());
    emit DragMouseMove();
}

void RubberWidget::mouseReleaseEvent(QMouseEvent*)
{
    if (noGrid() || !m_pressed)
        return;
    std::memset(m_dragMarks, 0, sizeof m_dragMarks);
    m_pressed = false;
    m_lastCorner = QPoint(-1, -1);
}

void RubberWidget::RegionAreaSetting(const QRect& rect)
{
    if (noGrid())
        return;
    const int start = HitTest(rect.topLeft());
    const int end = HitTest(rect.bottomRight());
    if (SetClearPoints(rect))
        return;
    // With 22 columns, corners in cells 23 and 47 cover rows 1 to 2 and columns 1 to 3. A corner
    // outside the widget toggles nothing.
    if (start >= 0 && end >= 0) {
        for (int row = start / m_columns; row <= end / m_columns; ++row)
            for (int column = start % m_columns; column <= end % m_columns; ++column) {
                const int cell = row * m_columns + column;
                if (cell < MaxCells && !(m_dragMarks[cell / 8] >> (cell % 8) & 1))
                    toggle(cell);
            }
    }
    m_lastCorner = rect.bottomRight();
}

bool RubberWidget::SetClearPoints(const QRect& rect)
{
    const QPoint topLeft = rect.topLeft();
    const QPoint bottomRight = rect.bottomRight();
    if (m_lastCorner == QPoint(-1, -1)
        || (bottomRight.x() >= m_lastCorner.x() && bottomRight.y() >= m_lastCorner.y()))
        return false;
    // From (10,10), a corner going back from (100,100) to (60,80) gives up the right strip
    // (60,10)-(100,100) here and the bottom strip (10,80)-(60,100) next.
    ClearSpecRgion(QPoint(bottomRight.x(), topLeft.y()), m_lastCorner);
    ClearSpecRgion(QPoint(topLeft.x(), bottomRight.y()), QPoint(bottomRight.x(), m_lastCorner.y()));
    m_lastCorner = bottomRight;
    return true;
}

void RubberWidget::ClearSpecRgion(const QPoint& from, const QPoint& to)
{
    if (noGrid())
        return;
    const int a = HitTest(from);
    const int b = HitTest(to);
    if (a < 0 || b < 0)
        return;
    for (int row = a / m_columns; row <= b / m_columns; ++row)
        for (int column = a % m_columns; column <= b % m_columns; ++column) {
            const int cell = row * m_columns + column;
            if (cell < MaxCells && (m_dragMarks[cell / 8] >> (cell % 8) & 1)) {
                mask[cell / 8] ^= uchar(1u << (cell % 8));
                // Without its mark the cell can be flipped again when the rectangle grows back
                // over it.
                m_dragMarks[cell / 8] &= uchar(~(1u << (cell % 8)));
            }
        }
}

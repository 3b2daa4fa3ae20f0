#include "RoiRectEditor.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

void RoiRectEditor::show(const QRect& grid)
{
    const unsigned W = unsigned(m_area.width()), H = unsigned(m_area.height());
    const unsigned x = unsigned(grid.x()), y = unsigned(grid.y()), w = unsigned(grid.width()),
                   h = unsigned(grid.height());
    m_grid = grid;
    m_moved = false;
    m_mode = None;
    m_left = int(W * x / GridWidth);
    m_top = int(H * y / GridHeight);
    m_right = m_left + int(W * w / GridWidth) - 1;
    m_bottom = m_top + int(H * h / GridHeight) - 1;
    m_exists = w != 0 || h != 0;
    // A region reaching past the grid is shown clipped to the preview, with
    // its grips where they can be taken; it goes back as it came unless the
    // operator moves it.
    if (m_exists) {
        m_right = std::min(m_right, int(W) - 1);
        m_bottom = std::min(m_bottom, int(H) - 1);
    }
}

QRect RoiRectEditor::grid() const
{
    if (!m_moved)
        return m_grid;
    // A rectangle spanned up-left, or an edge dragged across the opposite
    // one, is stored the right way round.
    const int l = std::min(m_left, m_right + 1), r = std::max(m_left, m_right + 1);
    const int t = std::min(m_top, m_bottom + 1), b = std::max(m_top, m_bottom + 1);
    const int W = m_area.width(), H = m_area.height();
    return QRect(l * GridWidth / W, t * GridHeight / H, (r - l) * GridWidth / W, (b - t) * GridHeight / H);
}

int RoiRectEditor::gripAt(QPoint at) const
{
    // Within 10 pixels of an edge (its own pixel counted) takes that edge.
    int mode = Move;
    if (at.x() - m_left <= Grip)
        mode += 1;
    if (at.y() - m_top <= Grip)
        mode += 2;
    if (m_right - at.x() + 1 <= Grip)
        mode += 4;
    if (m_bottom - at.y() + 1 <= Grip)
        mode += 8;
    return mode;
}

bool RoiRectEditor::press(QPoint at)
{
    m_last = at;
    const bool inside = at.x() >= m_left && at.x() <= m_right && at.y() >= m_top && at.y() <= m_bottom;
    if (!inside || !m_exists) {
        m_mode = None;
        return false;
    }
    m_mode = gripAt(at);
    m_savedWidth = m_right - m_left + 1;
    m_savedHeight = m_bottom - m_top + 1;
    return true;
}

bool RoiRectEditor::move(QPoint at)
{
    const int W = m_area.width(), H = m_area.height();
    if (at.x() < 0 || at.y() < 0 || at.x() > W || at.y() > H)
        return false;
    if (!m_exists) {
        m_left = m_last.x();
        m_top = m_last.y();
        m_right = at.x() - 1;
        m_bottom = at.y() - 1;
        m_moved = true;
        return true;
    }
    const int dx = at.x() - m_last.x(), dy = at.y() - m_last.y();
    switch (m_mode) {
    case Move: {
        // Against an edge the region keeps the size it had, each way on its
        // own: a region at the top can still be pinned at the right.
        m_left += dx;
        m_right += dx;
        m_top += dy;
        m_bottom += dy;
        bool edge = false;
        if (m_left < 3) {
            m_left = std::max(m_left, 0);
            m_right = m_left + m_savedWidth - 1;
            edge = true;
        } else if (m_right + 1 >= W) {
            m_left = W - m_savedWidth;
            m_right = W - 1;
            edge = true;
        }
        if (m_top < 3) {
            m_top = std::max(m_top, 0);
            m_bottom = m_top + m_savedHeight - 1;
            edge = true;
        } else if (m_bottom + 1 >= H) {
            m_top = H - m_savedHeight;
            m_bottom = H - 1;
            edge = true;
        }
        if (!edge) {
            m_savedWidth = m_right - m_left + 1;
            m_savedHeight = m_bottom - m_top + 1;
        }
        break;
    }
    case Left: m_left += dx; break;
    case Top: m_top += dy; break;
    case TopLeft: m_left += dx; m_top += dy; break;
    case Right: m_right += dx; break;
    case TopRight: m_top += dy; m_right += dx; break;
    case Bottom: m_bottom += dy; break;
    case BottomLeft: m_left += dx; m_bottom += dy; break;
    case BottomRight: m_right += dx; m_bottom += dy; break;
    default:
        return false;
    }
    m_left = std::max(m_left, 0);
    m_top = std::max(m_top, 0);
    m_right = std::min(m_right, W - 1);
    m_bottom = std::min(m_bottom, H - 1);
    m_last = at;
    m_moved = true;
    return true;
}

void RoiRectEditor::release()
{
    const int w = std::abs(m_right - m_left + 1), h = std::abs(m_bottom - m_top + 1);
    if (w > 1 || h > 1)
        m_exists = true;
}

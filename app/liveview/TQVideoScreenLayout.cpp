/*
 * Stores a grid as one flat row-major array and merges square blocks inside it. A new layout is
 * all plain cells; expandCell() tests a request, works on a copy and keeps it only if the whole
 * block could be taken.
 */
#include "TQVideoScreenLayout.h"

TQVideoScreenLayout::TQVideoScreenLayout(unsigned char rows, unsigned char cols, QObject* parent)
    : QObject(parent)
    , m_rows(rows)
    , m_cols(cols)
    , m_cells(int(rows) * int(cols), 1)
{
}

int TQVideoScreenLayout::count() const
{
    int n = 0;
    for (unsigned char v : m_cells)
        n += v != 0;
    return n;
}

void TQVideoScreenLayout::dimension(unsigned char& rows, unsigned char& cols) const
{
    rows = m_rows;
    cols = m_cols;
}

unsigned char TQVideoScreenLayout::cellSize(unsigned char row, unsigned char col) const
{
    if (row >= m_rows || col >= m_cols)
        return 0;
    return m_cells.at(int(row) * m_cols + col);
}

bool TQVideoScreenLayout::expandCell(unsigned char row, unsigned char col, unsigned char size)
{
    if (row >= m_rows || col >= m_cols)
        return false;
    const int v = cellSize(row, col);
    if (v == 0 || v >= size)
        return false;
    if (int(row) + size > m_rows || int(col) + size > m_cols)
        return false;

    // Grow the block ring by ring on a copy: every position it takes must be
    // a plain cell, so a refused request leaves the layout as it was.
    QVector<unsigned char> cells = m_cells;
    auto take = [&](int r, int c) {
        unsigned char& p = cells[r * m_cols + c];
        if (p != 1)
            return false;
        p = 0;
        return true;
    };
    // Ring k adds one row and one column. Growing 1 to 3 at (0, 0) takes (0,1), (1,0), (1,1), then
    // (0,2), (2,0), (1,2), (2,1), (2,2). Starting at v passes over the zeros the block already
    // owns, which take() would refuse.
    for (int k = v; k < size; ++k) {
        for (int i = 0; i < k; ++i) {
            if (!take(row + i, col + k) || !take(row + k, col + i))
                return false;
        }
        if (!take(row + k, col + k))
            return false;
    }
    cells[int(row) * m_cols + col] = size;
    m_cells = cells;
    return true;
}

// A live layout: a square grid in which some n x n blocks of positions are
// merged into one larger cell. A position holds 1 for a plain cell, n >= 2
// for the top-left anchor of an n x n block, and 0 when a block covers it.
// The visible cells are the non-zero positions, numbered in row-major order;
// the wall fills a page in that order. The local playback layouts use the
// same class.
#pragma once

#include <QObject>
#include <QVector>

class TQVideoScreenLayout : public QObject
{
    Q_OBJECT
public:
    // A rows x cols grid of plain cells.
    TQVideoScreenLayout(unsigned char rows, unsigned char cols, QObject* parent = nullptr);

    // The number of visible cells.
    int count() const;
    void dimension(unsigned char& rows, unsigned char& cols) const;
    // The value at (row, col); 0 outside the grid.
    unsigned char cellSize(unsigned char row, unsigned char col) const;
    // Merges the size x size block whose top-left is (row, col), growing an
    // existing block in place. A request that would leave the grid, starts
    // on a covered position, does not grow the cell, or overlaps another
    // block changes nothing and returns false.
    bool expandCell(unsigned char row, unsigned char col, unsigned char size);

private:
    unsigned char m_rows;
    unsigned char m_cols;
    QVector<unsigned char> m_cells; // row-major
};

// The strip of a schedule board: 48 half-hour cells of one day, set or
// cleared by a press on a cell and a drag along the strip. The press decides
// the mode: a drag that starts on a clear cell sets every cell it covers,
// one that starts on a set cell clears them.
#pragma once

#include <QBitArray>
#include <QColor>
#include <QFrame>
#include <QRect>
#include <QRegion>

class RecScheduleBoard : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kCells = 48;

    explicit RecScheduleBoard(QWidget* parent = nullptr);

    // The board edits its own copy of the map.
    void setDataPointer(const QBitArray& bits);
    QBitArray getDataPointer() const { return m_bits; }
    // Rebuilds the set cells from the map and repaints.
    void refresh();
    void setRecordBit(int bit, bool on);

    double cellWidth() const { return m_cellWidth; }
    double rowHeight() const { return m_rowHeight; }
    QColor cellColor() const { return m_cellColor; }
    QColor gridColor() const { return m_gridColor; }
    QColor markColor() const { return m_markColor; }
    // The pixels of the set cells (tests and the ruler read it).
    QRegion cellsRegion() const { return m_cells; }

signals:
    void checkStatusRequest();

public slots:
    // Recomputes the selection from the press and the current cell and
    // repaints what changed.
    void doCheckStatus();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect cellRect(int cell) const;
    // Where a pixel column lies on the day, in half hours: a whole number
    // on a half-hour's mark (the pixel the grid and the ruler draw it at),
    // the middle of its cell elsewhere; 0 to 48 for points past the ends.
    double placeAt(double x) const;
    // The cells between two places: a mark bounds them, a cell's middle
    // takes the cell in; one place alone takes the cell there.
    int firstCell() const;
    int lastCell() const;
    int rowAt(double y) const;

    QRect m_selection;
    QRect m_previousSelection;
    QRegion m_cells;
    QColor m_cellColor{0, 150, 30};
    QColor m_gridColor{100, 100, 100};
    QColor m_markColor{100, 100, 100, 155};
    int m_pressRow = 0;
    double m_pressPlace = 0;
    int m_row = 0;
    double m_place = 0;
    double m_cellWidth = 0;
    double m_rowHeight = 0;
    QBitArray m_bits{kCells};
    bool m_setMode = false;
    // A left-button drag is under way: only its release changes the map.
    bool m_dragging = false;
};

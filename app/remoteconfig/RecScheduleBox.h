// A row of small numbered cells (hours of a day, channels, outputs) that the
// operator checks or clears by pressing and dragging across them, with an
// optional first button for the whole row. The row hands its state to the
// page as 32-bit words, cell 32i + j in bit j of word i, and takes it back the
// same way; eight words hold the 256 cells a row can have. In four-only mode
// at most four cells can be checked. In grid mode the cells stand in rows of
// eight.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class DragPushButton;
class PushButton;
class QGridLayout;
class QHBoxLayout;
class QStyle;

class RecScheduleBox : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxCells = 256;
    static constexpr int Words = MaxCells / 32;

    // Pages construct with one cell and call setDragButtonCount() once they
    // know the real number.
    RecScheduleBox(QWidget* parent, int count, bool grid);
    ~RecScheduleBox() override;

    // Replaces every cell; a negative count is ignored, more than 256 cells
    // are cut to 256 (the words hold no more).
    void setDragButtonCount(int count);
    void setStyleSheet(const QString& sheet);
    void setFirstButtonText(const QString& text);
    void setFirstButtonWidth(int width);
    void hideFirstButton();
    void setStartIndex(int start);
    void setDragButtonSize(int width, int height);

    // The cells as words; the words belong to the row and change at the next
    // call.
    int* getData();
    // Cell i from bit i; ignored on a row of more than 32 cells.
    void setData(int word);
    // Cells from eight words.
    void setData(const int* words);

    void setOnlySupport4Param(bool on);
    void firstButtonStatusChange();
    void RefreshStatus(int mode);
    int getCheckedButtonCount() const;
    void updateFirstButtonStatus();

    // The cell under a point in the row's coordinates, -1 for none.
    int caculateButtonIndex(const QPoint& point) const;

    int count() const { return m_count; }
    DragPushButton* cell(int i) const;
    PushButton* firstButton() const { return m_firstButton; }
    QWidget* cellArea() const { return m_cellArea; }

public slots:
    void setAllButtonChecked(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // Shared by every row: one style for all their buttons.
    static QStyle* cellStyle();
    DragPushButton* makeCell(int i);
    void placeCell(int i);
    // Toggles a cell as the mouse does, with the four-only rules.
    void toggleByMouse(int cell);
    void setUncheckedEnabled(bool enabled);

    bool m_onlyFour = false;
    QWidget* m_cellArea;
    QList<DragPushButton*> m_cells;
    PushButton* m_firstButton;
    QHBoxLayout* m_rowLayout = nullptr;
    QGridLayout* m_gridLayout = nullptr;
    QSize m_cellSize;
    QString m_cellSheet;
    int m_count;
    int m_startIndex = 0;
    int m_lastCell = -1;
    bool m_dragging = false;
    bool m_grid;
    quint32 m_words[Words] = {};
};

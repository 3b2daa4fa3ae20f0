// A table view that tells its TqTableModel which row is under the mouse
// pointer and repaints the rows whose highlight changes.
#pragma once

#include <QTableView>

class TqTableModel;

class TqTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TqTableView(QWidget* parent = nullptr);

    // Moves the highlight to row (-1 for none).
    void updateRow(int row);
    int hoverRow() const { return m_hoverRow; }

protected:
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TqTableModel* tqModel() const;
    void repaintRow(int row);
    void clearHover();

    int m_hoverRow = -1;
};

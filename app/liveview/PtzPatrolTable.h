// The patrol table of the PTZ panel: the points of a patrol path (a preset,
// the seconds to stay and a speed), under their numbers. A click on the add
// row at the end asks the point dialog for a new point; the edit button asks
// it again for the current point, with that point's values filled in; a
// click on the last point's delete mark removes it, and the point before
// takes the mark. Changing the path or the panel's page empties the table
// but for the add row.
//
// GUI thread only.
#pragma once

class QString;
class QTableWidget;
class QWidget;

class PtzPatrolTable
{
public:
    // The point dialogs open over `dialogParent`.
    PtzPatrolTable(QTableWidget* table, QWidget* dialogParent);

    // Puts the add row into the empty table.
    void start();
    void cellClicked(int row, int column);
    void editCurrent();
    // Every row but the add row goes, from the second-last upwards.
    void clear();

private:
    void setAddRow(int row);
    void focusLastPoint();
    void askNewPoint(int row);
    void askEditPoint(int row);
    void addPoint(int row, const QString& preset, const QString& interval, const QString& speed);
    void replacePoint(int row, const QString& preset, const QString& interval, const QString& speed);
    void writeRow(int row, const QString& preset, const QString& interval, const QString& speed);

    QTableWidget* m_table;
    QWidget* m_dialogParent;
};

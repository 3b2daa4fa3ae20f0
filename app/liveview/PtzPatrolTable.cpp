/*
 * Keeps the table as a run of points closed by one add row: with n rows the points are rows 0 to n
 * - 2 and the add row is n - 1. Clicks in column 0 and the edit button go through the point dialog
 * to writeRow, which rebuilds a whole row with a delete mark. Its callers then clear that mark
 * from a point that is not the last. start has to run first, since the row arithmetic counts on
 * the add row.
 */
#include "PtzPatrolTable.h"

#include "Widget_MainView_PTZ_Patrol.h"

#include <CXmlLanguage.h>
#include <Dialog_Base.h>
#include <Model_IconProvider.h>
#include <TqComboBox.h>

#include <QComboBox>
#include <QSpinBox>
#include <QTableWidget>

namespace {

constexpr int kPatrolRowHeight = 25;

QIcon patrolIcon(const char* name)
{
    return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name)));
}

} // namespace

PtzPatrolTable::PtzPatrolTable(QTableWidget* table, QWidget* dialogParent)
    : m_table(table), m_dialogParent(dialogParent)
{
}

void PtzPatrolTable::start()
{
    m_table->insertRow(0);
    setAddRow(0);
}

void PtzPatrolTable::setAddRow(int row)
{
    auto* add = new QTableWidgetItem(patrolIcon("add"), QString());
    // Only column 0 of the add row gets an item, so code that reads the other columns must stay
    // off this row.
    m_table->setItem(row, 0, add);
    m_table->setRowHeight(row, kPatrolRowHeight);
}

void PtzPatrolTable::focusLastPoint()
{
    if (m_table->rowCount() > 1)
        m_table->setCurrentCell(m_table->rowCount() - 2, 2);
}

void PtzPatrolTable::clear()
{
    // With only the add row left, the loop starts at -1 and does nothing.
    for (int row = m_table->rowCount() - 2; row >= 0; --row)
        m_table->removeRow(row);
}

void PtzPatrolTable::cellClicked(int row, int column)
{
    const int addRow = m_table->rowCount() - 1;
    if (column != 0)
        return;
    if (row == addRow) {
        askNewPoint(row);
        return;
    }
    // Only the last point can go, so the numbers in column 1 stay unbroken without renumbering.
    if (row != addRow - 1)
        return;
    m_table->removeRow(row);
    if (row > 0)
        m_table->item(row - 1, 0)->setIcon(patrolIcon("delete"));
    m_table->setRowHeight(m_table->rowCount() - 1, kPatrolRowHeight);
    focusLastPoint();
}

void PtzPatrolTable::askNewPoint(int row)
{
    auto* point = new Widget_MainView_PTZ_Patrol;
    Dialog_Base frame(point, LoadStringFromID(1056), m_dialogParent);
    if (frame.exec() == ResultAccepted)
        addPoint(row, point->getcomboxBox(), point->getspinbox(), point->getspinbox_2());
}

void PtzPatrolTable::addPoint(int row, const QString& preset, const QString& interval, const QString& speed)
{
    // This overwrites the add row with the point, so a new add row has to follow. With three
    // points, row 3 becomes point 4 and row 4 the add row.
    writeRow(row, preset, interval, speed);
    m_table->insertRow(row + 1);
    setAddRow(row + 1);
    if (row > 0)
        m_table->item(row - 1, 0)->setIcon(QIcon());
    focusLastPoint();
}

void PtzPatrolTable::editCurrent()
{
    const int row = m_table->currentRow();
    // Leaves out the add row and the -1 of a table without a current cell.
    if (row >= 0 && row < m_table->rowCount() - 1)
        askEditPoint(row);
}

void PtzPatrolTable::askEditPoint(int row)
{
    auto* point = new Widget_MainView_PTZ_Patrol;
    // A cell without the expected words keeps the dialog's own value.
    const QStringList preset = m_table->item(row, 2)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList interval = m_table->item(row, 3)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool presetOk = false, intervalOk = false;
    // The second word is a number from 1, the dialog's entry counts from 0: a text ending in "5"
    // after one space gives entry 4.
    const int entry = preset.size() >= 2 ? preset.at(1).toInt(&presetOk) - 1 : 0;
    const int seconds = !interval.isEmpty() ? interval.at(0).toInt(&intervalOk) : 0;
    point->setedittext(presetOk ? entry : point->patrolcomboBox->currentIndex(),
                       intervalOk ? seconds : point->patrolintervalspin->value(), m_table->item(row, 4)->text());
    Dialog_Base frame(point, LoadStringFromID(1057), m_dialogParent);
    if (frame.exec() == ResultAccepted)
        replacePoint(row, point->getcomboxBox(), point->getspinbox(), point->getspinbox_2());
}

void PtzPatrolTable::replacePoint(int row, const QString& preset, const QString& interval, const QString& speed)
{
    writeRow(row, preset, interval, speed);
    if (row != m_table->rowCount() - 2)
        m_table->item(row, 0)->setIcon(QIcon());
    focusLastPoint();
}

void PtzPatrolTable::writeRow(int row, const QString& preset, const QString& interval, const QString& speed)
{
    // Removing the row deletes its old items; the new row starts empty at the same place, also
    // when it was the last.
    m_table->removeRow(row);
    m_table->insertRow(row);
    m_table->setRowHeight(row, kPatrolRowHeight);
    m_table->setItem(row, 0, new QTableWidgetItem(patrolIcon("delete"), QString()));
    m_table->setItem(row, 1, new QTableWidgetItem(QString::number(row + 1)));
    m_table->setItem(row, 2, new QTableWidgetItem(preset));
    m_table->setItem(row, 3, new QTableWidgetItem(interval + LoadStringFromID(1058)));
    m_table->setItem(row, 4, new QTableWidgetItem(speed));
}

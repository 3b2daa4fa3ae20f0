// The alarm table of the status dock: the newest alarms of the shown kinds,
// newest at the top, at most a fixed number of rows. A row is the alarm
// itself; its cells are made when a view asks for them, so an alarm storm
// costs a pointer per alarm rather than a row of items, and a row dropped at
// the bottom before anyone looked at it cost nothing to show.
#pragma once

#include <QAbstractTableModel>

#include <deque>

class Model_Alarm;

class AlarmTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int ColumnCount = 8;

    explicit AlarmTableModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // By the column's text, as the operator clicks a header; later alarms
    // still enter at the top.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    Model_Alarm* alarmAt(int row) const;
    // The alarm becomes row 0.
    void prepend(Model_Alarm* alarm);
    // The bottom row goes; its alarm is returned (null when empty).
    Model_Alarm* takeLast();
    // The rows become these alarms, newest first.
    void reset(const QList<Model_Alarm*>& newestFirst);

    // The text of a cell, as shown and as sorted.
    static QString cellText(const Model_Alarm* alarm, int column);

private:
    std::deque<Model_Alarm*> m_rows;
};

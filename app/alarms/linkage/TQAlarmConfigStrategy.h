// A named alarm-linkage strategy: one row of TAlarmConfigStrategy. Its three
// configurations (one per alarm kind with a linkage) are TQAlarmConfig rows
// that carry its ID.
#pragma once

#include <QObject>
#include <QString>

class TQAlarmConfigStrategy : public QObject
{
    Q_OBJECT
public:
    explicit TQAlarmConfigStrategy(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    qint64 ID = 0;
    QString Name;
};

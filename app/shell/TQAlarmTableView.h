// A table of the status dock. Rows enter the alarm table at the top, so after
// an insertion row 0 is the new alarm, which it reports.
#pragma once

#include <QTableView>

class Model_Alarm;

class TQAlarmTableView : public QTableView
{
    Q_OBJECT
public:
    explicit TQAlarmTableView(QWidget* parent = nullptr);

    // The alarm a row's column 0 carries (null for none).
    static Model_Alarm* alarmAt(const QModelIndex& index);

signals:
    void alarmInserted(Model_Alarm* alarm);

protected slots:
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
};

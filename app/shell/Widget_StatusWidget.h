// The list area of the status dock: the alarm table and the (empty) event
// table on a stack, above the alarm kind check boxes. A click on an alarm's
// snapshot or recording cell opens the picture or the video.
#pragma once

#include <QModelIndex>
#include <QWidget>

class Model_Alarm;
class QStackedWidget;
class TQAlarmTableView;
class Widget_StatusBottom;

class Widget_StatusWidget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_StatusWidget(QWidget* parent = nullptr);

    TQAlarmTableView* alarmTable() const { return m_alarmTable; }
    TQAlarmTableView* eventTable() const { return m_eventTable; }
    Widget_StatusBottom* bottom() const { return m_bottom; }
    QStackedWidget* pages() const { return m_stack; }

public slots:
    void setCurrentIndex(int index);
    void clicked(const QModelIndex& index);
    void stateChanged(int state);
    // Columns 0 to 5 of the alarm table become 130 wide.
    void setColumnWidth();

signals:
    void alarmInserted(Model_Alarm* alarm);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The snapshot and recording columns as wide as their longest name.
    void fitFileColumns();
    void openSnapshot(Model_Alarm* alarm);
    void openRecording(Model_Alarm* alarm);

    QStackedWidget* m_stack;
    Widget_StatusBottom* m_bottom;
    TQAlarmTableView* m_alarmTable;
    TQAlarmTableView* m_eventTable;
};

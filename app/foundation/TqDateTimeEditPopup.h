// The drop-down of TqDateTimeEdit: a month calendar for the day, the
// half-hour steps and a time edit for the time, and a confirm button that
// hands the chosen moment back.
#pragma once

#include <QDateTime>
#include <QFrame>


class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTimeEdit;
class TqCalendar;

class TqDateTimeEditPopup : public QFrame
{
    Q_OBJECT
public:
    explicit TqDateTimeEditPopup(QWidget* parent = nullptr);
    ~TqDateTimeEditPopup() override;

    void setCurrentDateTime(const QDateTime& dateTime);
    // When the pop-up last hid; null before.
    QDateTime hiddenAt() const { return m_hiddenAt; }
    // Places the pop-up over owner's window (window managers that place
    // pop-ups themselves need to know it before it shows).
    void setTransientOwner(QWidget* owner);

    TqCalendar* calendar() const { return m_calendar; }
    QListWidget* timeList() const { return m_timeList; }
    QTimeEdit* timeEdit() const { return m_timeEdit; }
    QPushButton* confirmButton() const { return m_confirm; }

signals:
    void currentDateTimeChanged(QDateTime datetime);

public slots:
    void currentItemChanged(QListWidgetItem* current, QListWidgetItem* previous);
    void yesResponse();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void CreateWidget();

    QDateTime m_hiddenAt;
    TqCalendar* m_calendar = nullptr;
    QLabel* m_title = nullptr;
    QListWidget* m_timeList = nullptr;
    QTimeEdit* m_timeEdit = nullptr;
    QPushButton* m_confirm = nullptr;
};

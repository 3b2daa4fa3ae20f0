// The date panel of the live-view page's bottom bar: today's month, day,
// weekday and year of the computer, refreshed every second.
#pragma once

#include <QFrame>

class QLabel;
class QTimer;

class Widget_MainView_Date : public QFrame
{
    Q_OBJECT
public:
    explicit Widget_MainView_Date(QWidget* parent = nullptr);

    // The texts the panel shows for a date.
    struct Texts
    {
        QString month, day, weekday, year;
    };
    static Texts textsFor(const QDate& date);

public slots:
    void doCheckDate();

private:
    QLabel* m_month;
    QLabel* m_day;
    QLabel* m_week;
    QLabel* m_year;
    QTimer* m_timer;
};

// A time of day the device keeps in 24-hour form that the page shows, while
// its rule says so, in 12-hour form: the hour 1 to 12 in the time editor and
// AM or PM in a list beside it, which shows only then. Hour 0 reads 12 AM and
// 12 reads 12 PM, so an untouched time goes back as it came. The list is the
// row's second control: a change of either stores the hour and the minute,
// and the seconds stay as the device sent them.
#pragma once

#include "TimeCodec.h"

#include <functional>

class QComboBox;

class Hour12TimeCodec : public TimeCodec
{
public:
    using Rule = std::function<bool()>;

    struct Hour12
    {
        int hour = 12; // 1-12
        bool pm = false;
    };
    static Hour12 toHour12(int hour24);
    static int fromHour12(int hour12, bool pm);

    // twelve: whether the time shows in 12-hour form now.
    Hour12TimeCodec(QTimeEdit* time, QComboBox* amPm, Parts parts, Rule twelve);

    QVector<QWidget*> controls() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    bool twelve() const { return m_twelve && m_twelve(); }

    QTimeEdit* m_time;
    QComboBox* m_amPm;
    Rule m_twelve;
};

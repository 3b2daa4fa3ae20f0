/*
 * Converts between the hour of the record and what the time editor and the AM/PM list show. show()
 * and store() each ask twelve() anew, so when the rule changes, show() has to run before the next
 * store(), or an hour shown as 3 PM is read as plain 3.
 */
#include "Hour12TimeCodec.h"

#include <QComboBox>
#include <QTimeEdit>
#include <QVariant>

Hour12TimeCodec::Hour12 Hour12TimeCodec::toHour12(int hour24)
{
    Hour12 h;
    h.pm = hour24 >= 12;
    // Remainder 0 covers both 0 and 12, which read 12; 15 gives 3 with pm set.
    h.hour = hour24 % 12 == 0 ? 12 : hour24 % 12;
    return h;
}

int Hour12TimeCodec::fromHour12(int hour12, bool pm)
{
    // 12 becomes 0 first, so 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    const int base = hour12 % 12;
    return pm ? base + 12 : base;
}

Hour12TimeCodec::Hour12TimeCodec(QTimeEdit* time, QComboBox* amPm, Parts parts, Rule twelve)
    : TimeCodec(time, parts), m_time(time), m_amPm(amPm), m_twelve(std::move(twelve))
{
}

QVector<QWidget*> Hour12TimeCodec::controls() const
{
    return {m_time, m_amPm};
}

void Hour12TimeCodec::show(const FieldBytes& field)
{
    int hour = int(field.value(parts().hour));
    const bool twelveHours = twelve();
    m_amPm->setVisible(twelveHours);
    if (twelveHours) {
        const Hour12 h = toHour12(hour);
        m_amPm->setCurrentIndex(h.pm ? 1 : 0);
        hour = h.hour;
    }
    // The time as the device keeps it decides whether there is one to show.
    const QTime kept = read(field, parts());
    if (kept.isValid())
        m_time->setTime(QTime(hour, kept.minute(), kept.second()));
}

QVariant Hour12TimeCodec::value() const
{
    return QVariantList{m_time->time(), m_amPm->currentIndex()};
}

void Hour12TimeCodec::store(FieldBytes& field)
{
    const QTime t = m_time->time();
    int hour = t.hour();
    if (twelve())
        hour = fromHour12(hour, m_amPm->currentIndex() == 1);
    field.setValue(parts().hour, quint32(hour));
    field.setValue(parts().minute, quint32(t.minute()));
}

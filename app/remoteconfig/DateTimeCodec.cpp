/*
 * Shows one stored date and time in a date editor and a list of time editors, and on store writes
 * back only what differs from a snapshot taken at the end of show(). The snapshot is read from the
 * editors and not from the record, so a value that an editor clipped or refused does not count as
 * an edit. The time editors share the same fields, so when several changed, the last one whose
 * rule holds wins.
 */
#include "DateTimeCodec.h"

#include <QDateEdit>
#include <QTimeEdit>
#include <QVariant>

DateTimeCodec::DateTimeCodec(QDateEdit* date, Rule dateStores, QVector<TimeEditor> times,
                             DateCodec::Parts dateParts, TimeCodec::Parts timeParts, Plausible plausible)
    : m_date(date),
      m_dateStores(std::move(dateStores)),
      m_times(std::move(times)),
      m_dateParts(dateParts),
      m_timeParts(timeParts),
      m_plausible(std::move(plausible))
{
}

QWidget* DateTimeCodec::control() const
{
    return m_date;
}

QVector<QWidget*> DateTimeCodec::controls() const
{
    QVector<QWidget*> all{m_date};
    for (const TimeEditor& t : m_times)
        all.append(t.edit);
    return all;
}

void DateTimeCodec::show(const FieldBytes& field)
{
    const int year = int(field.value(m_dateParts.year)) + m_dateParts.yearBase;
    const int month = int(field.value(m_dateParts.month)), day = int(field.value(m_dateParts.day));
    const int hour = int(field.value(m_timeParts.hour)), minute = int(field.value(m_timeParts.minute));
    // A width of 0 marks a record without seconds: they show as 0 and store() leaves them out.
    const int second = m_timeParts.second.width > 0 ? int(field.value(m_timeParts.second)) : 0;
    // Comes before the plausibility test, so the listener can also be given an invalid date.
    if (m_dateRead)
        m_dateRead(QDate(year, month, day));
    if (!m_plausible || m_plausible(year, month, day, hour, minute, second)) {
        // The editors take what is a date and a time of day and leave the rest.
        m_date->setDate(QDate(year, month, day));
        for (const TimeEditor& t : m_times)
            t.edit->setTime(QTime(hour, minute, second));
    }
    // Taken even when nothing was shown, so that the editors' old contents become the baseline and
    // are not stored as a change.
    m_shownDate = m_date->date();
    m_shownTimes.clear();
    for (const TimeEditor& t : m_times)
        m_shownTimes.append(t.edit->time());
}

QVariant DateTimeCodec::value() const
{
    QVariantList all{m_date->date()};
    for (const TimeEditor& t : m_times)
        all.append(t.edit->time());
    return all;
}

void DateTimeCodec::store(FieldBytes& field)
{
    const QDate d = m_date->date();
    if (d != m_shownDate && holds(m_dateStores)) {
        field.setValue(m_dateParts.year, quint32(d.year() - m_dateParts.yearBase));
        field.setValue(m_dateParts.month, quint32(d.month()));
        field.setValue(m_dateParts.day, quint32(d.day()));
    }
    for (int i = 0; i < m_times.size(); ++i) {
        const QTime t = m_times[i].edit->time();
        // value(i) gives a null time for an index the snapshot lacks, so a store before the first
        // show() stays within range.
        if (t == m_shownTimes.value(i) || !holds(m_times[i].stores))
            continue;
        field.setValue(m_timeParts.hour, quint32(t.hour()));
        field.setValue(m_timeParts.minute, quint32(t.minute()));
        if (m_timeParts.second.width > 0)
            field.setValue(m_timeParts.second, quint32(t.second()));
    }
}

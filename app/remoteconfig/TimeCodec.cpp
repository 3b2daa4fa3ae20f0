/*
 * Moves a time of day between separate hour, minute and optional second fields and one time
 * editor.
 */
#include "TimeCodec.h"

#include <QTimeEdit>

TimeCodec::TimeCodec(QTimeEdit* control, Parts parts) : m_edit(control), m_parts(parts) {}

QWidget* TimeCodec::control() const
{
    return m_edit;
}

QTime TimeCodec::read(const FieldBytes& field, const Parts& parts)
{
    // A second part of width 0 is not read and counts as 0.
    const int second = parts.second.width > 0 ? int(field.value(parts.second)) : 0;
    return QTime(int(field.value(parts.hour)), int(field.value(parts.minute)), second);
}

void TimeCodec::show(const FieldBytes& field)
{
    const QTime t = read(field, m_parts);
    // An hour of 24 or a minute of 60 gives an invalid QTime, which is not shown.
    if (t.isValid())
        m_edit->setTime(t);
}

QVariant TimeCodec::value() const
{
    // Without a second field, 10:20:45 in the editor is reported as 10:20:00.
    const QTime t = m_edit->time();
    // The seconds the record does not keep are no edit.
    return m_parts.second.width > 0 ? t : QTime(t.hour(), t.minute());
}

void TimeCodec::store(FieldBytes& field)
{
    const QTime t = m_edit->time();
    field.setValue(m_parts.hour, quint32(t.hour()));
    field.setValue(m_parts.minute, quint32(t.minute()));
    if (m_parts.second.width > 0)
        field.setValue(m_parts.second, quint32(t.second()));
}

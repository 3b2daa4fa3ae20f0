/*
 * Carries a calendar date between three record fields and a date editor, taking the year's base
 * off on storing and adding it on reading. store() checks no range itself and relies on fits()
 * having passed.
 */
#include "DateCodec.h"

#include <CXmlLanguage.h>

#include <QDateEdit>

DateCodec::DateCodec(QDateEdit* control, Parts parts) : m_edit(control), m_parts(parts) {}

QWidget* DateCodec::control() const
{
    return m_edit;
}

QDate DateCodec::read(const FieldBytes& field, const Parts& parts)
{
    return QDate(int(field.value(parts.year)) + parts.yearBase, int(field.value(parts.month)),
                 int(field.value(parts.day)));
}

void DateCodec::show(const FieldBytes& field)
{
    const QDate d = read(field, m_parts);
    if (d.isValid())
        m_edit->setDate(d);
}

QVariant DateCodec::value() const
{
    return m_edit->date();
}

bool DateCodec::fits(const QString& name, QString* why) const
{
    const QDate d = m_edit->date();
    // With a base of 2000 and a year field whose top is 255, 1999 gives -1 and 2256 gives 256,
    // both refused, while 2255 still fits.
    const qint64 year = qint64(d.year()) - m_parts.yearBase;
    if (d.isValid() && year >= 0 && year <= qint64(m_parts.year.top()))
        return true;
    if (why)
        *why = LoadStringFromID(4854).arg(name);
    return false;
}

void DateCodec::store(FieldBytes& field)
{
    const QDate d = m_edit->date();
    field.setValue(m_parts.year, quint32(d.year() - m_parts.yearBase));
    field.setValue(m_parts.month, quint32(d.month()));
    field.setValue(m_parts.day, quint32(d.day()));
}

/*
 * Moves a record's x and y fields to and from a widget through the functions of Place, either of
 * which may be empty.
 */
#include "PointCodec.h"

#include <CXmlLanguage.h>

PointCodec::PointCodec(QWidget* control, Parts parts, Place place)
    : m_control(control), m_parts(parts), m_place(std::move(place))
{
}

void PointCodec::show(const FieldBytes& field)
{
    if (m_place.set)
        m_place.set(field.value(m_parts.x), field.value(m_parts.y));
}

QVariant PointCodec::value() const
{
    return m_place.get ? QVariant(m_place.get()) : QVariant();
}

bool PointCodec::fits(const QString& name, QString* why) const
{
    // Without get the point is (0, 0). The sign tests matter: -1 cast to quint32 is 4294967295,
    // which a 32-bit field could take.
    const QPoint p = m_place.get ? m_place.get() : QPoint();
    if (p.x() >= 0 && p.y() >= 0 && quint32(p.x()) <= m_parts.x.top() && quint32(p.y()) <= m_parts.y.top())
        return true;
    if (why)
        *why = LoadStringFromID(4853).arg(name);
    return false;
}

void PointCodec::store(FieldBytes& field)
{
    const QPoint p = m_place.get ? m_place.get() : QPoint();
    field.setValue(m_parts.x, quint32(p.x()));
    field.setValue(m_parts.y, quint32(p.y()));
}

#include "ChosenPartCodec.h"

#include "PlacedBytes.h"

ChosenPartCodec::ChosenPartCodec(std::shared_ptr<FieldCodec> inner, Part part)
    : FunctionCodec(inner->control(), Show(), Store()), m_inner(std::move(inner)), m_part(std::move(part))
{
}

RecordField ChosenPartCodec::chosen() const
{
    const RecordField p = m_part ? m_part() : None;
    return p.offset >= 0 && m_field.contains(p) ? p : None;
}

// The inner codec sees the field's bytes alone, at their place, through
// its part: it can neither read nor write past the part.
void ChosenPartCodec::show(const FieldBytes& field)
{
    const RecordField p = chosen();
    if (p.offset < 0) {
        m_inner->show(FieldBytes(nullptr, m_field, 0));
        return;
    }
    QByteArray placed = PlacedBytes::of(field);
    m_inner->bound(p);
    m_inner->show(FieldBytes(&placed, p, PlacedBytes::came(field)));
}

void ChosenPartCodec::store(FieldBytes& field)
{
    const RecordField p = chosen();
    if (p.offset < 0)
        return;
    QByteArray placed = PlacedBytes::of(field);
    m_inner->bound(p);
    FieldBytes part(&placed, p, PlacedBytes::came(field));
    m_inner->store(part);
    PlacedBytes::back(field, placed);
}

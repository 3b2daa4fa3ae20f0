#include "MirrorCodec.h"

MirrorCodec::MirrorCodec(std::shared_ptr<FieldCodec> codec) : m_codec(std::move(codec)) {}

void MirrorCodec::show(const FieldBytes& field)
{
    // The control shows the field it is bound to by its own row.
    Q_UNUSED(field);
}

/*
 * Gives a codec's default control list: its one control, or none.
 */
#include "FieldCodec.h"

FieldCodec::~FieldCodec() = default;

QVector<QWidget*> FieldCodec::controls() const
{
    if (QWidget* c = control())
        return {c};
    return {};
}

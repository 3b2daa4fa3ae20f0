// Bytes of a record that no control shows but a copy to other channels
// takes (the rest of a channel's settings beside its bound fields): a row
// without a control that shows and stores nothing, bound with copied().
#pragma once

#include "FieldCodec.h"

class CopiedBytesCodec : public FieldCodec
{
public:
    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { Q_UNUSED(field); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override { Q_UNUSED(field); }
};

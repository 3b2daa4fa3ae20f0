// A switch byte the device reads as on for any value but 0 and expects
// as 1: a row without a control that writes 1 for any other value than 0
// on every store, after the switch's own row.
#pragma once

#include "FieldCodec.h"

class OneOrZeroCodec : public FieldCodec
{
public:
    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { Q_UNUSED(field); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override { field.setValue(field.value() != 0 ? 1 : 0); }
};

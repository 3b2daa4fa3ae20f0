// A field the page edits through a working copy of its own (masks that
// lists of the page's making set bit by bit): showing the record copies
// the field's value into the page's variable, and every store writes the
// variable back, so the field goes back whole as the page holds it. A row
// without a control.
#pragma once

#include "FieldCodec.h"

class HeldValueCodec : public FieldCodec
{
public:
    // held: the page's variable; it outlives the binding table.
    explicit HeldValueCodec(int* held) : m_held(held) {}

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { *m_held = int(field.value()); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override { field.setValue(quint32(*m_held)); }

private:
    int* m_held;
};

// A field the device is sent one value in on every store, whatever it
// sent there (a marker it expects, bits past the page's boxes cleared): a
// row without a control that shows nothing.
#pragma once

#include "FieldCodec.h"

class FixedValueCodec : public FieldCodec
{
public:
    explicit FixedValueCodec(quint32 value) : m_value(value) {}

    QWidget* control() const override { return nullptr; }
    void show(const FieldBytes& field) override { Q_UNUSED(field); }
    QVariant value() const override { return {}; }
    void store(FieldBytes& field) override { field.setValue(m_value); }

private:
    quint32 m_value;
};

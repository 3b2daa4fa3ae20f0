// An on/off switch the page shows as a two-entry list (off, on): any value
// but 0 shows the second entry, 0 the first; a pick stores its position.
// A switch the operator did not change keeps the device's value (a 2 stays
// a 2).
#pragma once

#include "FieldCodec.h"

class QComboBox;

class SwitchListCodec : public FieldCodec
{
public:
    explicit SwitchListCodec(QComboBox* control);

    QWidget* control() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;

private:
    QComboBox* m_combo;
};

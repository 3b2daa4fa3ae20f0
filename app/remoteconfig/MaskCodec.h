// Bits of a field, one control per bit: check boxes (bit k the k-th box; a
// null box leaves its bit), or the cells of a schedule row (cell k, bit k of
// the field's little-endian bytes, up to 256 cells). Bits without a control
// keep their value.
#pragma once

#include "FieldCodec.h"

class QAbstractButton;
class RecScheduleBox;

class MaskCodec : public FieldCodec
{
public:
    explicit MaskCodec(const QVector<QAbstractButton*>& bits);
    explicit MaskCodec(RecScheduleBox* cells);

    QWidget* control() const override;
    QVector<QWidget*> controls() const override;
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    void store(FieldBytes& field) override;
    quint32 heldBits() const override;

    const QVector<QAbstractButton*>& boxes() const { return m_bits; }
    RecScheduleBox* cells() const { return m_cells; }
    // Whether bit k has a control.
    bool holds(int k) const;
    int count() const;

private:
    QVector<QAbstractButton*> m_bits;
    RecScheduleBox* m_cells = nullptr;
};

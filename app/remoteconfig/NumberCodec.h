// A number in a spin box, a slider or a line edit (as decimal text). The
// range is what the control's label or the Part allows: given with the
// binding, else the spin box's or slider's own, else what the field holds.
// A line edit takes any text; one that is no number in the range is refused
// at Save, named, and never cut or wrapped into another number (so a line
// edit bound here carries no validator that drops keys). `base` is added to
// the stored value for showing (a year kept as years since 2000, a channel
// shown from 1).
#pragma once

#include "FieldCodec.h"

class QAbstractSlider;
class QLineEdit;
class QSpinBox;

// The numbers an entry may take, as shown.
struct NumberRange
{
    qint64 low = 0;
    qint64 high = -1; // below low: unset
    bool set() const { return high >= low; }
};

class NumberCodec : public FieldCodec
{
public:
    using Range = NumberRange;

    NumberCodec(QSpinBox* control, Range range = {}, qint64 base = 0);
    NumberCodec(QAbstractSlider* control, Range range = {}, qint64 base = 0);
    NumberCodec(QLineEdit* control, Range range = {}, qint64 base = 0);

    QWidget* control() const override { return m_control; }
    void bound(const RecordField& field) override { m_fieldTop = field.top(); }
    void show(const FieldBytes& field) override;
    QVariant value() const override;
    bool fits(const QString& name, QString* why) const override;
    void store(FieldBytes& field) override;

    // The range the operator may enter, as shown (base included); for a
    // line edit without a range given, the field's.
    Range range() const;
    qint64 base() const { return m_base; }
    QLineEdit* lineEdit() const { return m_edit; }

private:
    // What the control shows, as a number; false for text that is none.
    bool shownNumber(qint64* number) const;

    QWidget* m_control;
    QSpinBox* m_spin = nullptr;
    QAbstractSlider* m_slider = nullptr;
    QLineEdit* m_edit = nullptr;
    Range m_range;
    qint64 m_base;
    quint32 m_fieldTop = 0xFFFFFFFFu;
};

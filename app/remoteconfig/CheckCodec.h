// A check box or a checkable group box on a switch field: a whole byte (or
// word), or one bit of a bit field. Any value but `off` shows checked (or,
// for a field whose other values mean other things, only `on` does); a
// change stores `on` or `off`. Inverted, a box checked means off (a field
// the device names for the switch's other sense).
#pragma once

#include "FieldCodec.h"

class QAbstractButton;
class QGroupBox;

// What a switch stores for on and off.
struct CheckValues
{
    quint32 on = 1;
    quint32 off = 0;
    bool onlyOn = false; // only `on` shows checked, every other value unchecked
};

class CheckCodec : public FieldCodec
{
public:
    using Values = CheckValues;

    explicit CheckCodec(QAbstractButton* control, Values values = {});
    explicit CheckCodec(QGroupBox* control, Values values = {});

    QWidget* control() const override { return m_control; }
    void show(const FieldBytes& field) override;
    QVariant value() const override { return checked(); }
    void store(FieldBytes& field) override;

    const Values& values() const { return m_values; }

private:
    bool checked() const;
    void setChecked(bool on);

    QWidget* m_control;
    QAbstractButton* m_button = nullptr;
    QGroupBox* m_group = nullptr;
    Values m_values;
};

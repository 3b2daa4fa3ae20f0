// A flag the device reads beside a control's setting to learn that the
// operator set it (the clock set, not merely ticking on): showing copies the
// field into the page's flag, which the page's rules raise; when the control
// changed, the flag goes into the field with it, and otherwise the field
// stays as it came. A record without the flag's byte (another firmware's)
// takes the control's change without it.
#pragma once

#include "FieldCodec.h"

class ChangeFlagCodec : public FieldCodec
{
public:
    // flag: the page's variable; it outlives the binding table.
    ChangeFlagCodec(QWidget* control, int* flag) : m_control(control), m_flag(flag) {}

    QWidget* control() const override { return m_control; }
    void show(const FieldBytes& field) override { *m_flag = int(field.value()); }
    QVariant value() const override;
    void store(FieldBytes& field) override { field.setValue(quint32(*m_flag)); }
    bool holdsInput() const override { return false; }

private:
    QWidget* m_control;
    int* m_flag;
};
